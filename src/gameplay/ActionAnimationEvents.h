// Stands in for the events that the character's animation clips fire: the strike frames
// switch the attack volumes on and off and play the attack sound, walking plays
// footsteps, and the eating animation chews (or laps, while drinking). It watches the
// Animator's triggers and bools, so the timing lives in one place.
#pragma once

#include "platform/actors/audio_source.h"
#include "platform/engine/component.h"
#include "platform/engine/handle.h"

class ActionAnimationEvents : public wp::Component {
public:
    // Seconds from the trigger to the strike frame, and how long the volume stays on.
    double strikeAt = 0.3;
    double strikeLength = 0.3;
    // Seconds between footsteps while the character moves.
    double footstepInterval = 0.35;
    // Seconds between chews (laps while drinking) while the "eat" bool is set.
    double chewInterval = 0.6;
    // Plays eatClip, or drinkClip while a drink runs; none set: silent.
    wp::Handle<wp::AudioSource> mouth;
    wp::AudioClip eatClip;
    wp::AudioClip drinkClip;

    void update() override;

private:
    int seen_attack1_ = 0;
    int seen_attack8_ = 0;
    double next_footstep_ = 0;
    double next_chew_ = 0;
};
