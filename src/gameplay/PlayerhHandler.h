// On every character template: turns the character's death into the continue offer,
// 4 s of game time later when the character is still dead, and plays the character's dust.
#pragma once

#include "platform/actors/effect.h"
#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/engine/routine.h"

class PlayerhHandler : public wp::Component {
public:
    wp::Handle<wp::Effect> dustparticle;

    // Subscribes Ondeath to the character controller's death notification.
    void start() override;
    void on_destroy() override;

    void Ondeath();
    void PlayerParticles();

private:
    wp::Routine ShowContinueOffer();
};
