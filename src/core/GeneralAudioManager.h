// Plays the dialog opening and closing sounds; dialog buttons are wired to it.
// The first live instance wins; the next scene's instance takes over after a scene change.
#pragma once

#include "platform/actors/audio_source.h"
#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/engine/static_ref.h"

class GeneralAudioManager : public wp::Component {
public:
    static wp::StaticRef<GeneralAudioManager> Instance;

    wp::Handle<wp::AudioSource> audioSource;
    wp::AudioClip dialogOpeningAudio;
    wp::AudioClip dialogClosingAudio;

    void awake() override;
    // Each plays its clip once, unless the source is still playing a clip.
    void PlayDialogOpeningAudio();
    void PlayDialogClosingAudio();

private:
    void PlayIfIdle(const wp::AudioClip& clip);
};
