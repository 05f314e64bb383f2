#include "gameplay/PauseAd.h"

#include "ads/MaxAdManager.h"
#include "platform/engine/engine.h"

void PauseAd::on_enable() {
    adLoadingImage->set_active(true);
    start_routine(StartAd());
}

// Real time: the panel stops play.
wp::Routine PauseAd::StartAd() {
    co_await wp::wait_real_seconds(1.5);
    adLoadingImage->set_active(false);
    MaxAdManager& facade = *MaxAdManager::Instance;
    if (facade._gpPauseAdString) facade.ShowGamePlayInterstitial();
    if (facade.enabletopbanner)
        facade.MMInvokeBanner();
    else
        facade.HideBanner();
    facade.ShowMRec();
}

void PauseAd::on_disable() {
    if (!MaxAdManager::Instance.alive()) return;  // the run is ending
    MaxAdManager& facade = *MaxAdManager::Instance;
    // Build index 0 is the start-up scene, 1 the main menu, 2 and up play.
    if (wp::Engine::current().active_scene_build_index() < 2)
        facade.MMInvokeBanner();
    else
        facade.GPInvokeBanner();
    facade.HideMRec();
}
