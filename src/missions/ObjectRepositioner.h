// Designer marker that names an enemy object; it has no behaviour of its own.
#pragma once

#include "platform/engine/component.h"
#include "platform/engine/handle.h"

class ObjectRepositioner : public wp::Component {
public:
    wp::Handle<wp::GameObject> enemy;
};
