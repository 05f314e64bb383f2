// On a child of a piece of food: touching it starts eating; the food goes when eating ends.
//
// While any eating is in progress every active eatable object adds its own increment to
// the eat ring and the health bar, on top of the gameplay manager's.
#pragma once

#include "platform/engine/component.h"

class EatingObject : public wp::Component {
public:
    void on_trigger_enter(wp::Collider& other) override;
    void on_trigger_exit(wp::Collider& other) override;
    void update() override;
    void ResetEating();
};
