// On a child of a piece of food: touching it starts eating; the food goes when eating ends.
//
// Only the food the character is eating (the one it touched last) takes part: it adds its
// own increment to the eat ring and the character's health, on top of the gameplay
// manager's, and only it is hidden when eating ends. Other food lying about waits.
#pragma once

#include "platform/engine/component.h"
#include "platform/engine/handle.h"

class EatingObject : public wp::Component {
public:
    void on_trigger_enter(wp::Collider& other) override;
    void on_trigger_exit(wp::Collider& other) override;
    void update() override;
    void ResetEating();

private:
    // The food the character is eating; empty when none is.
    static wp::Handle<EatingObject> eaten_;
};
