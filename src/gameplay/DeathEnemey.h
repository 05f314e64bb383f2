// On a creature's carcass: when the creature dies the carcass gets a trigger volume the
// character can eat from; eaten (or met with a full health bar), it disappears.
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

    void on_trigger_enter(wp::Collider& other) override;
    void on_trigger_stay(wp::Collider& other) override;
    void on_trigger_exit(wp::Collider& other) override;
};
