// On a water volume: shows its drink button while the character's "Animal" collider is in
// the water, and hides the low-water warning. Leaving one pond while still in another that
// overlaps it keeps the button.
#pragma once

#include "platform/engine/component.h"
#include "platform/engine/handle.h"

class WaterTrigger : public wp::Component {
public:
    wp::Handle<wp::GameObject> drinkButton;
    bool animalInside = false;

    void on_trigger_enter(wp::Collider& other) override;
    void on_trigger_exit(wp::Collider& other) override;
};
