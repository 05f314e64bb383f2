// On a creature's carcass: when the creature dies the carcass gets a trigger volume the
// character can eat from; eaten (or met with a full health bar), it disappears.
//
// The carcass being eaten (`GameplayManger::eatingEnemy`) is the one the character entered
// last: other creatures walking into a carcass change nothing, and only that carcass is
// hidden when the eat ring fills. A finished carcass empties the eat ring, so the next one
// is eaten from the start.
#pragma once

#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/physics/collider.h"

class DeathEnemey : public wp::Component {
public:
    wp::Handle<wp::Collider> boxcollider;

    // Bound to the creature AI's death notification by the template.
    void EnemeyDeathEvent();
    void DeathEvent();
    // The character stands in this carcass and eats it. Such a carcass stays where it is
    // until it is eaten or hidden, even when its creature (a pool copy) dies again.
    bool BeingEaten() const;

    void on_trigger_enter(wp::Collider& other) override;
    void on_trigger_stay(wp::Collider& other) override;
    void on_trigger_exit(wp::Collider& other) override;

private:
    bool playerInside = false;
};
