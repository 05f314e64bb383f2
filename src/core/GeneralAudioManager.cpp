/*
 * Plays two dialog sounds through one shared audio source.
 */
#include "core/GeneralAudioManager.h"

wp::StaticRef<GeneralAudioManager> GeneralAudioManager::Instance;

void GeneralAudioManager::awake() {
    if (!Instance.alive()) Instance = this;
}

void GeneralAudioManager::PlayDialogOpeningAudio() {
    PlayIfIdle(dialogOpeningAudio);
}

void GeneralAudioManager::PlayDialogClosingAudio() {
    PlayIfIdle(dialogClosingAudio);
}

void GeneralAudioManager::PlayIfIdle(const wp::AudioClip& clip) {
    // Since both sounds share the source, a closing sound asked for while the opening one plays is
    // dropped, not queued.
    if (audioSource->is_playing()) return;
    audioSource->play_one_shot(clip);
}
