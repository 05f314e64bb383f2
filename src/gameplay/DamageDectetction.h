// On each attack volume: fixed damage to every hostile creature the volume touches.
#pragma once

#include "platform/engine/component.h"

class DamageDectetction : public wp::Component {
public:
    static constexpr int Damage = 35;
    static constexpr float RagdollForce = 100;

    void on_trigger_enter(wp::Collider& other) override;
};
