// A level manager with no behaviour of its own: other components reach its object through
// Instance.
#pragma once

#include "platform/engine/component.h"
#include "platform/engine/static_ref.h"

class Levelmanger : public wp::Component {
public:
    static wp::StaticRef<Levelmanger> Instance;

    void awake() override;
};
