/*
 * Turns the test bench's buttons into calls on the ad facade, the mediation service and the
 * engine. Most are plain forwards. The rewarded video is the exception: it subscribes to a static
 * event that outlives the panel, so pendingSubscriptions counts what on_destroy still has to
 * remove.
 */
#include "ads/AdsTesting.h"

#include <string>

#include "ads/MaxAdManager.h"
#include "core/RewardOffer.h"
#include "core/SceneTable.h"
#include "platform/engine/engine.h"
#include "platform/services/ad_service.h"
#include "platform/store/debug_log.h"

void AdsTesting::ShowMainMenuInter() {
    if (MaxAdManager::Instance.alive()) MaxAdManager::Instance->ShowMainMenuInterstitial();
}

void AdsTesting::ShowGamePlayInter() {
    if (MaxAdManager::Instance.alive()) MaxAdManager::Instance->ShowGamePlayInterstitial();
}

void AdsTesting::ShowMainMenuReward() {
    // Subscribing comes before the show, so a completion raised during that call is not missed.
    // Two presses before any completion leave two subscriptions and a count of 2.
    MaxAdManager::RewardedAdDoneEvent.add(this, &AdsTesting::OnRewardedDoneEvent);
    ++pendingSubscriptions;
    // The bench's video belongs to no offer: a reward type left from one must not pay.
    RewardOffer::Type = RewardAdType::None;
    MaxAdManager::Instance->ShowRewardedAd();
}

void AdsTesting::OnRewardedDoneEvent() {
    wp::log("Rewarded Givne");
    // The method is public and can run with no subscription pending; the check keeps the count
    // from dropping below zero.
    if (pendingSubscriptions > 0) --pendingSubscriptions;
    MaxAdManager::RewardedAdDoneEvent.remove(this, &AdsTesting::OnRewardedDoneEvent);
}

void AdsTesting::ShowGameWithAd() {
    if (MaxAdManager::Instance.alive()) MaxAdManager::Instance->ShowAdWithGame();
}

void AdsTesting::ShowDebugger() {
    wp::MediationService::current().show_debugger();
}

void AdsTesting::showbanner() {
    MaxAdManager::Instance->MMInvokeBanner();
}

void AdsTesting::Gpshowbannermax() {
    MaxAdManager::Instance->GPInvokeBanner();
}

void AdsTesting::showappopen() {
    MaxAdManager::Instance->ShowAppOpen();
}

void AdsTesting::showbigbanner() {
    MaxAdManager::Instance->ShowMRec();
}

void AdsTesting::destrorybanner() {
    MaxAdManager& facade = *MaxAdManager::Instance;
    facade.HideBanner();
    facade.HideMRec();
}

void AdsTesting::showlangfu() {
    const MaxAdManager& facade = *MaxAdManager::Instance;
    // Pairing each name with its value lets one loop print them all. The values are copied at the
    // time of the call.
    const struct {
        const char* name;
        bool value;
    } choices[] = {
        {"maxAppOpenPriorty", facade.maxAppOpenPriorty},
        {"maxTopBannerPriorty", facade.maxTopBannerPriorty},
        {"admobRewardedPriorty", facade.admobRewardedPriorty},
        {"mainMenuAdmobPriorty", facade.mainMenuAdmobPriorty},
        {"gamePlayMaxPriorty", facade.gamePlayMaxPriorty},
        {"GPmaxTopBannerPriorty", facade.GPmaxTopBannerPriorty},
    };
    for (const auto& c : choices) wp::log_error(std::string(c.name) + " " + wp::bool_text(c.value));
    wp::log_error("vale of player health " + facade._playerHealthString);
    wp::log_error("vale of player gptime " + facade._gamePlayAdTimeString);
}

void AdsTesting::nextscene() {
    wp::Engine::current().load_scene(SceneTable::GpScene);
}

void AdsTesting::on_destroy() {
    // One removal is made per counted subscription, so a count of 2 removes twice. Any left over
    // would call into a destroyed panel.
    for (; pendingSubscriptions > 0; --pendingSubscriptions)
        MaxAdManager::RewardedAdDoneEvent.remove(this, &AdsTesting::OnRewardedDoneEvent);
}
