// Footstep sounds and dust, called from the character's walk animation.
#pragma once

#include "platform/actors/audio_source.h"
#include "platform/engine/component.h"
#include "platform/engine/handle.h"

class Footstep : public wp::Component {
public:
    wp::Handle<wp::AudioSource> audioSource;
    wp::AudioClip audioClip;

    void footstep_1();
};
