#include "gameplay/GamepauseManger.h"

#include "ads/MaxAdManager.h"
#include "core/SceneTable.h"
#include "platform/engine/engine.h"
#include "platform/ui/scene_loader.h"

void GamepauseManger::on_enable() {
    wp::Engine::current().set_time_scale(0);
    start_routine(StartAds());
}

// Real time: play is paused. The routine belongs to the panel's object, so hiding the
// panel stops it before the interstitial.
wp::Routine GamepauseManger::StartAds() {
    adsLoadingImage->set_active(true);
    co_await wp::wait_real_seconds(1.5);
    adsLoadingImage->set_active(false);
    if (MaxAdManager::Instance->_gpPauseAdString)
        MaxAdManager::Instance->ShowGamePlayInterstitial();
}

void GamepauseManger::Retry() {
    wp::Engine::current().set_time_scale(1);
    wp::SceneLoader::load_through_active(SceneTable::GamePlay);
}

void GamepauseManger::Home() {
    wp::Engine::current().set_time_scale(1);
    wp::SceneLoader::load_through_active(SceneTable::MainMenu);
}

void GamepauseManger::Resume() {}
