#include "ads/MaxAdManager.h"

#include "ads/AdmobManager.h"
#include "core/SceneTable.h"
#include "platform/engine/engine.h"
#include "platform/store/debug_log.h"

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
// ready, so a return to the foreground meanwhile shows no app-open ad. disableAllAds7 turns
// off everything but rewarded video: the placements it governs return before they mark
// the facade busy. Which network serves each placement comes with the ad services.
void MaxAdManager::ShowMainMenuInterstitial() {
    if (disableAllAds7) return;
    isShowingAd = true;
}
void MaxAdManager::ShowGamePlayInterstitial() {
    if (disableAllAds7) return;
    isShowingAd = true;
}
void MaxAdManager::ShowRewardedAd() {
    isShowingAd = true;
}
void MaxAdManager::ShowAppOpen() {
    if (disableAllAds7) return;
    isShowingAd = true;
}

// The mini-game marks the facade busy before the switch is tested, like a rewarded video;
// only its scene stays unloaded.
void MaxAdManager::ShowAdWithGame() {
    isShowingAd = true;
    if (disableAllAds7) return;
    wp::Engine::current().load_scene_additive(SceneTable::LuckyWheel);
}

void MaxAdManager::ShowBanner() {}
void MaxAdManager::HideBanner() {
    ++bannerRequests.hideBanner;
}
void MaxAdManager::MMInvokeBanner() {
    ++bannerRequests.mmInvokeBanner;
}
void MaxAdManager::GPInvokeBanner() {
    ++bannerRequests.gpInvokeBanner;
}
void MaxAdManager::ShowMRec() {
    ++bannerRequests.showMRec;
}

void MaxAdManager::ShowStarterMrec() {
    wp::log("From Starter MRec function");
    if (disableAllAds7) return;
    // The mediation medium rectangle comes with the ad services; the direct network's big
    // banner is the default choice and is worth a line while it has no view to show.
    if (!maxBigBannerPriorty) wp::log_error("starter MRec: the direct network's big banner");
}

void MaxAdManager::HideMRec() {
    ++bannerRequests.hideMRec;
}

void MaxAdManager::ResetAdShowVar() {
    isShowingAd = false;
}
