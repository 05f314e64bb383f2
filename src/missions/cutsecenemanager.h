// Hides a cut scene whenever it is enabled.
#pragma once

#include "platform/engine/component.h"
#include "platform/engine/handle.h"

class cutsecenemanager : public wp::Component {
public:
    wp::Handle<wp::GameObject> cutscene;

    void on_enable() override;
};
