#include "ads/Adsshowing.h"

#include "ads/MaxAdManager.h"
#include "core/PlayRun.h"
#include "platform/actors/audio_source.h"
#include "platform/engine/engine.h"

void Adsshowing::on_enable() {
    if (MaxAdManager::Instance.alive()) MaxAdManager::Instance->ShowGamePlayInterstitial();
    wp::Engine::current().set_time_scale(0);
    wp::AudioSource::set_master_volume(0);
}

// Closing the panel over a paused play scene must not let play run under the pause panel,
// so the play scene's own rule decides; elsewhere this is time scale 1.
void Adsshowing::on_disable() {
    wp::AudioSource::set_master_volume(1);
    PlayRun::LetPlayRun();
}
