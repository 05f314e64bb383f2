#include "ads/MaxAdManager.h"

#include "ads/AdmobManager.h"
#include "core/SceneTable.h"
#include "platform/engine/engine.h"

wp::StaticRef<MaxAdManager> MaxAdManager::Instance;
wp::Event<> MaxAdManager::RewardedAdDoneEvent;

namespace {

const bool kRegistered = [] {
    wp::on_reset_statics([] { MaxAdManager::RewardedAdDoneEvent.clear(); });
    return true;
}();

}  // namespace

void MaxAdManager::awake() {
    Instance = this;
    wp::Engine::current().dont_destroy_on_load(game_object());
}

void MaxAdManager::start() {
    AdmobManager::OnRewardedAdCompletedEvent.add(this, &MaxAdManager::OnAdmobRewardedAdCompleted);
}

void MaxAdManager::on_destroy() {
    AdmobManager::OnRewardedAdCompletedEvent.remove(this,
                                                    &MaxAdManager::OnAdmobRewardedAdCompleted);
}

void MaxAdManager::OnAdmobRewardedAdCompleted() {
    RewardedAdDoneEvent.raise();
}

// Full-screen placements mark the facade busy at once, even when no ad turns out to be
// ready, so a return to the foreground meanwhile shows no app-open ad. Which network
// serves each placement comes with the ad services.
void MaxAdManager::ShowMainMenuInterstitial() {
    isShowingAd = true;
}
void MaxAdManager::ShowGamePlayInterstitial() {
    isShowingAd = true;
}
void MaxAdManager::ShowRewardedAd() {
    isShowingAd = true;
}
void MaxAdManager::ShowAppOpen() {
    isShowingAd = true;
}

void MaxAdManager::ShowAdWithGame() {
    isShowingAd = true;
    wp::Engine::current().load_scene_additive(SceneTable::LuckyWheel);
}

void MaxAdManager::ShowBanner() {}
void MaxAdManager::HideBanner() {}
void MaxAdManager::MMInvokeBanner() {}
void MaxAdManager::GPInvokeBanner() {}
void MaxAdManager::ShowMRec() {}
void MaxAdManager::ShowStarterMrec() {}
void MaxAdManager::HideMRec() {}

void MaxAdManager::ResetAdShowVar() {
    isShowingAd = false;
}
