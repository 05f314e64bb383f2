// A volume that fails the level when a vehicle ("Car" or "Truck") enters it.
#pragma once

#include "platform/engine/component.h"
#include "platform/engine/handle.h"

class A_Water_Fail : public wp::Component {
public:
    wp::Handle<wp::GameObject> levelFailPanel;

    void on_trigger_enter(wp::Collider& other) override;
};
