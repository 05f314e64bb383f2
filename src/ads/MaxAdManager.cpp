/*
 * Picks the mediation service or the direct network for each placement, following the settings,
 * and keeps the mediation ads in supply. start() leads to InitMaxNetwork, whose callback runs
 * LoadAllAds; that spreads the subscriptions and first loads over several seconds. From then on
 * the notifications drive the work: a closed full-screen ad requests its successor, and a failed
 * interstitial or rewarded load is tried again after a growing delay. Full-screen placements share
 * isShowingAd, which keeps app-open ads away on a return to the foreground and is lowered by the
 * timer of ScheduleResetAdShowVar.
 */
#include "ads/MaxAdManager.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "ads/AdmobManager.h"
#include "ads/AdsIDS.h"
#include "ads/AnalyticsRevenueAds.h"
#include "ads/AppOpenAdManager.h"
#include "core/SceneTable.h"
#include "platform/engine/engine.h"
#include "platform/services/ad_service.h"
#include "platform/services/attribution.h"
#include "platform/store/debug_log.h"
#include "platform/system/network_reachability.h"

wp::StaticRef<MaxAdManager> MaxAdManager::Instance;
wp::Event<> MaxAdManager::RewardedAdDoneEvent;

namespace {

// The flag's value is not used: its initialiser runs during static initialisation and registers
// the reset, which empties the static event so that handlers of one run do not stay in it for the
// next.
const bool kRegistered = [] {
    wp::on_reset_statics([] { MaxAdManager::RewardedAdDoneEvent.clear(); });
    return true;
}();

wp::MediationService& Max() {
    return wp::MediationService::current();
}

// 2, 4, 8, 16, 32, then 64 s for every further failure.
double RetryDelay(int attempt) {
    // Callers count the failure before they call, so the first failure passes 1 and waits 2 s, the
    // third waits 8 s, and the ninth is held at 6 and waits 64 s.
    return std::pow(2.0, std::min(6, attempt));
}

}  // namespace

// Start-up ---------------------------------------------------------------------------------

void MaxAdManager::awake() {
    Instance = this;
    wp::Engine::current().dont_destroy_on_load(game_object());
}

// The screen never sleeping is the window's default (SDL keeps the screen saver off while a
// window is open), so nothing is asked for here.
void MaxAdManager::start() {
    invoke("InitMaxNetwork", 1.0, [this] { InitMaxNetwork(); });
    // Videos completed on the direct network join RewardedAdDoneEvent through this handler, so a
    // listener needs one subscription for both networks.
    AdmobManager::OnRewardedAdCompletedEvent.add(this, &MaxAdManager::AdmobDoneReward);
    // The app-open ad of the direct network closing ends what isShowingAd stood for.
    wp::DirectAdNetwork::current()
        .events(wp::AdFormat::AppOpen)
        .hidden.add(this, &MaxAdManager::OnDirectAppOpenClosed);
}

void MaxAdManager::on_destroy() {
    // The event is static and outlives this component, so the handler is taken off before the
    // component goes.
    AdmobManager::OnRewardedAdCompletedEvent.remove(this, &MaxAdManager::AdmobDoneReward);
}

void MaxAdManager::InitMaxNetwork() {
    // The service answers at a time of its own, when this component may be gone. The handle then
    // gives null and the callback does nothing, where a captured `this` would dangle.
    const wp::Handle<MaxAdManager> self(this);
    Max().initialize(AdsIDS::MaxSdkKey, [self](const wp::AdConfiguration&) {
        if (MaxAdManager* facade = self.get()) facade->OnSdkInitialized();
    });
}

void MaxAdManager::OnSdkInitialized() {
    // Added whichever network app-open ads are set to, because ShowAppOpen can turn to the
    // mediation ad later in the run.
    Max().events(wp::AdFormat::AppOpen).hidden.add(this, &MaxAdManager::OnAppOpenDismissedEvent);
    wp::log("Mediation service initialized");
    LoadAllAds();
}

void MaxAdManager::LoadAllAds() {
    // The delays keep an order: rewarded handlers are added at 6 s and the first mediation video
    // is requested at 12 s; for interstitials it is 7 s and 9 s. A load moved ahead of its
    // subscriptions could finish or fail unheard, and a failure nobody hears is not tried again.
    InvokeRewarded();
    invoke("InitializeRewardedAds", 6.0, [this] { InitializeRewardedAds(); });
    // The switch is read at this moment. When it is set, the steps below are not scheduled, so the
    // other formats get neither these handlers nor a first load, even if the switch is turned off
    // later.
    if (disableAllAds7) return;
    InitializeBannerAds();
    invoke("InvokeBanner", 3.0, [this] { InvokeBanner(); });
    invoke("InitializeMRecAds", 4.0, [this] { InitializeMRecAds(); });
    invoke("InvokeAppOpen", 5.0, [this] { InvokeAppOpen(); });
    invoke("InitializeInterstitialAds", 7.0, [this] { InitializeInterstitialAds(); });
    InvokeInter();
}

void MaxAdManager::InvokeRewarded() {
    // Scheduled on the direct manager itself, so the raw pointer the callback captures is the very
    // component that holds the timer.
    if (AdmobManager* admob = Admob())
        admob->invoke("RequestRewardBasedVideo", 11.0,
                      [admob] { admob->RequestRewardBasedVideo(); });
    invoke("LoadRewardedAd", 12.0, [this] { LoadRewardedAd(); });
}

void MaxAdManager::InvokeInter() {
    if (AdmobManager* admob = Admob())
        admob->invoke("RequestInterstitial", 8.0, [admob] { admob->RequestInterstitial(); });
    invoke("LoadInterstitial", 9.0, [this] { LoadInterstitial(); });
}

// With the direct network off, ShowAppOpen turns to the mediation ad, so that is the one to
// load (the design read only maxAppOpenPriorty here and then had no app-open ad for the run).
void MaxAdManager::InvokeAppOpen() {
    if (maxAppOpenPriorty || disableAdmobAds)
        Max().load(wp::AdFormat::AppOpen, AdsIDS::MaxAppOpenAdId);
    else
        AppOpenAdManager::Instance().LoadAd();
}

AdmobManager* MaxAdManager::Admob() {
    // Callers that need the manager come through here and get the error line; those that can do
    // without it, such as HideBanner, read the handle themselves and stay quiet.
    AdmobManager* admob = admobManager.get();
    if (admob == nullptr) wp::log_error("MaxAdManager: no direct network manager is set");
    return admob;
}

void MaxAdManager::SendAttributionEvent(const char* name, const char* category,
                                        const char* action) {
    wp::AttributionService::current().log_event(
        name, {{"category", std::string(category)}, {"action", std::string(action)}});
}

// Interstitial (mediation) -------------------------------------------------------------------

void MaxAdManager::InitializeInterstitialAds() {
    // LoadAllAds schedules this one time. A second pass would add the handlers again and report
    // each impression twice.
    wp::AdEvents& events = Max().events(wp::AdFormat::Interstitial);
    events.loaded.add(this, &MaxAdManager::OnInterstitialLoadedEvent);
    events.load_failed.add(this, &MaxAdManager::OnInterstitialFailedEvent);
    events.display_failed.add(this, &MaxAdManager::InterstitialFailedToDisplayEvent);
    events.displayed.add(this, &MaxAdManager::OnInterstitialDisplayedEvent);
    events.hidden.add(this, &MaxAdManager::OnInterstitialDismissedEvent);
    Max()
        .revenue_paid(wp::AdFormat::Interstitial)
        .add(this, &MaxAdManager::OnInterstitialRevenuePaidEvent);
}

void MaxAdManager::LoadInterstitial() {
    wp::log("Loading...");
    Max().load(wp::AdFormat::Interstitial, AdsIDS::MaxInterstitialAdID);
}

void MaxAdManager::OnInterstitialLoadedEvent(const wp::AdInfo&) {
    wp::log("Interstitial loaded");
    // A success ends the series of failures, so the next failure waits 2 s again.
    interstitialRetryAttempt = 0;
    SendAttributionEvent("af_inters_Api_called", "Interstitial", "Loaded");
}

void MaxAdManager::OnInterstitialFailedEvent(const wp::AdInfo&, const wp::AdError& error) {
    // Counted first, since the delay is worked out from the new value. The retry's own failure
    // comes back here, so attempts go on, at most 64 s apart, until one loads.
    ++interstitialRetryAttempt;
    invoke("LoadInterstitial", RetryDelay(interstitialRetryAttempt),
           [this] { LoadInterstitial(); });
    wp::log("Interstitial failed to load with error code: " + error.code);
    SendAttributionEvent("af_inters_Failed", "Interstitial", "Failed");
}

void MaxAdManager::InterstitialFailedToDisplayEvent(const wp::AdInfo&, const wp::AdError& error) {
    wp::log("Interstitial failed to display with error code: " + error.code);
    LoadInterstitial();
    // The placement raised isShowingAd before this ad failed. Without a reset here the flag could
    // stay up and hold back app-open ads though nothing was shown.
    ScheduleResetAdShowVar();
}

void MaxAdManager::OnInterstitialDisplayedEvent(const wp::AdInfo&) {
    LoadInterstitial();
    ScheduleResetAdShowVar();
    isShowingAd = true;
    SendAttributionEvent("af_inters_Display", "Interstitial", "Display");
}

void MaxAdManager::OnInterstitialDismissedEvent(const wp::AdInfo&) {
    wp::log("Interstitial dismissed");
    LoadInterstitial();
    ScheduleResetAdShowVar();
}

void MaxAdManager::OnInterstitialRevenuePaidEvent(const wp::AdInfo& info, double revenue) {
    wp::log("Interstitial revenue paid");
    AnalyticsRevenueAds::OnRevenueMaxPaidEvent(info, revenue);
}

// Rewarded video (mediation) -----------------------------------------------------------------

void MaxAdManager::InitializeRewardedAds() {
    wp::AdEvents& events = Max().events(wp::AdFormat::Rewarded);
    events.loaded.add(this, &MaxAdManager::OnRewardedAdLoadedEvent);
    events.load_failed.add(this, &MaxAdManager::OnRewardedAdFailedEvent);
    events.display_failed.add(this, &MaxAdManager::OnRewardedAdFailedToDisplayEvent);
    events.displayed.add(this, &MaxAdManager::OnRewardedAdDisplayedEvent);
    events.clicked.add(this, &MaxAdManager::OnRewardedAdClickedEvent);
    events.hidden.add(this, &MaxAdManager::OnRewardedAdDismissedEvent);
    events.reward_earned.add(this, &MaxAdManager::OnRewardedAdReceivedRewardEvent);
    Max()
        .revenue_paid(wp::AdFormat::Rewarded)
        .add(this, &MaxAdManager::OnRewardedAdRevenuePaidEvent);
}

void MaxAdManager::LoadRewardedAd() {
    wp::log("Loading Rewarded Ad...");
    Max().load(wp::AdFormat::Rewarded, AdsIDS::MaxRewardedAdID);
}

void MaxAdManager::OnRewardedAdLoadedEvent(const wp::AdInfo&) {
    wp::log("Rewarded ad loaded");
    // Kept apart from the interstitial's count, so trouble with one format does not lengthen the
    // waits of the other.
    rewardedRetryAttempt = 0;
    SendAttributionEvent("af_Rewarded_Api_called", "Rewarded", "Loaded");
}

void MaxAdManager::OnRewardedAdFailedEvent(const wp::AdInfo&, const wp::AdError& error) {
    ++rewardedRetryAttempt;
    invoke("LoadRewardedAd", RetryDelay(rewardedRetryAttempt), [this] { LoadRewardedAd(); });
    wp::log("Rewarded ad failed to load with error code: " + error.code);
    SendAttributionEvent("af_rewarded_Failed", "Rewarded", "Failed");
}

void MaxAdManager::OnRewardedAdFailedToDisplayEvent(const wp::AdInfo&, const wp::AdError& error) {
    wp::log("Rewarded ad failed to display with error code: " + error.code);
    LoadRewardedAd();
    ScheduleResetAdShowVar();
}

void MaxAdManager::OnRewardedAdDisplayedEvent(const wp::AdInfo&) {
    // Each showing starts unearned, so a reward noted for an earlier video cannot complete this
    // one.
    rewardEarned_ = false;
    wp::log("Rewarded ad displayed");
    SendAttributionEvent("af_rewarded_Display", "Rewarded", "Display");
}

void MaxAdManager::OnRewardedAdClickedEvent(const wp::AdInfo&) {
    wp::log("Rewarded ad clicked");
}

void MaxAdManager::OnRewardedAdReceivedRewardEvent(const wp::AdInfo&, const wp::AdReward&) {
    wp::log("Rewarded ad received reward");
    // Only noted here. The done event waits for the video to close, so its listeners do not run
    // while the video is still on screen.
    rewardEarned_ = true;
}

// A video the player closed before its reward was earned completes nothing: the design
// raised the done event on every close, paying rewards for videos not watched.
void MaxAdManager::OnRewardedAdDismissedEvent(const wp::AdInfo&) {
    // Relies on the reward notification coming before the close. A video watched to its reward
    // finds the flag true and raises the event once; clearing the flag afterwards keeps a repeated
    // close from paying again.
    if (rewardEarned_) RewardedAdDoneEvent.raise();
    rewardEarned_ = false;
    wp::log("Rewarded ad dismissed");
    LoadRewardedAd();
    ScheduleResetAdShowVar();
}

void MaxAdManager::OnRewardedAdRevenuePaidEvent(const wp::AdInfo& info, double revenue) {
    wp::log("Rewarded ad revenue paid");
    AnalyticsRevenueAds::OnRevenueMaxPaidEvent(info, revenue);
}

void MaxAdManager::AdmobDoneReward() {
    // Passed on without a look at rewardEarned_, which follows mediation videos alone; the direct
    // manager's event already stands for a completed video.
    RewardedAdDoneEvent.raise();
}

// Banner and medium rectangle (mediation) ----------------------------------------------------

// Every set-up creates the banner again; its notifications are subscribed only once, so an
// impression is reported once.
void MaxAdManager::InitializeBannerAds() {
    Max().load(wp::AdFormat::TopBanner, AdsIDS::MaxBannerAdId, wp::ScreenPlace::TopRight);
    if (bannerEventsSubscribed_) return;
    bannerEventsSubscribed_ = true;
    wp::AdEvents& events = Max().events(wp::AdFormat::TopBanner);
    events.loaded.add(this, &MaxAdManager::OnBannerAdLoadedEvent);
    events.load_failed.add(this, &MaxAdManager::OnBannerAdLoadFailedEvent);
    events.clicked.add(this, &MaxAdManager::OnBannerAdClickedEvent);
    Max()
        .revenue_paid(wp::AdFormat::TopBanner)
        .add(this, &MaxAdManager::OnBannerAdRevenuePaidEvent);
}

void MaxAdManager::InitializeMRecAds() {
    wp::AdEvents& events = Max().events(wp::AdFormat::MediumRectangle);
    events.loaded.add(this, &MaxAdManager::OnMRecAdLoadedEvent);
    events.load_failed.add(this, &MaxAdManager::OnMRecAdLoadFailedEvent);
    events.clicked.add(this, &MaxAdManager::OnMRecAdClickedEvent);
    Max()
        .revenue_paid(wp::AdFormat::MediumRectangle)
        .add(this, &MaxAdManager::OnMRecAdRevenuePaidEvent);
    // Requested after the handlers are in place, so the result of this first load is heard.
    Max().load(wp::AdFormat::MediumRectangle, AdsIDS::MaxMRecAdId, wp::ScreenPlace::BottomLeft);
}

void MaxAdManager::OnBannerAdLoadedEvent(const wp::AdInfo&) {
    wp::log("Banner ad loaded");
}
void MaxAdManager::OnBannerAdLoadFailedEvent(const wp::AdInfo&, const wp::AdError& error) {
    wp::log("Banner ad failed to load with error code: " + error.code);
}
void MaxAdManager::OnBannerAdClickedEvent(const wp::AdInfo&) {
    // A click can take the player out of the game. When appopenOn runs on the return it finds the
    // flag up, shows no ad over the game and schedules the flag's reset.
    if (Instance.alive()) Instance->isShowingAd = true;
    wp::log_error("OnBannerAdClickedEvent");
    wp::log("Banner ad clicked");
}
void MaxAdManager::OnBannerAdRevenuePaidEvent(const wp::AdInfo& info, double revenue) {
    wp::log("Banner ad revenue paid");
    AnalyticsRevenueAds::OnRevenueMaxPaidEvent(info, revenue);
}
void MaxAdManager::OnMRecAdLoadedEvent(const wp::AdInfo&) {
    wp::log("MRec ad loaded");
}
void MaxAdManager::OnMRecAdLoadFailedEvent(const wp::AdInfo&, const wp::AdError& error) {
    wp::log("MRec ad failed to load with error code: " + error.code);
}
void MaxAdManager::OnMRecAdClickedEvent(const wp::AdInfo&) {
    wp::log_error("OnMRecAdClickedEvent");
    if (Instance.alive()) Instance->isShowingAd = true;
    wp::log("MRec ad clicked");
}
void MaxAdManager::OnMRecAdRevenuePaidEvent(const wp::AdInfo& info, double revenue) {
    wp::log("MRec ad revenue paid");
    AnalyticsRevenueAds::OnRevenueMaxPaidEvent(info, revenue);
}

// App-open ------------------------------------------------------------------------------------

void MaxAdManager::OnAppOpenDismissedEvent(const wp::AdInfo&) {
    // The closed ad is spent, so its successor is requested at once to be ready for the next
    // return.
    Max().load(wp::AdFormat::AppOpen, AdsIDS::MaxAppOpenAdId);
    ScheduleResetAdShowVar();
}

void MaxAdManager::OnDirectAppOpenClosed(const wp::AdInfo&) {
    // Only the flag is dealt with: AppOpenAdManager hears the same notification and requests its
    // next ad itself.
    ScheduleResetAdShowVar();
}

void MaxAdManager::on_application_pause(bool paused) {
    // Going to the background needs nothing; the work is done on the return.
    // disableAppOpenForground is true by default, so returns show no app-open ad until the
    // settings change it.
    if (paused || disableAppOpenForground) return;
    // A return during the start-up scene shows no app-open ad.
    if (wp::Engine::current().active_scene_build_index() == SceneTable::StartUpIndex) return;
    // Quick returns are merged into one check, counted from the last: returns at 0 s and 0.6 s
    // lead to a single appopenOn at 1.6 s.
    cancel_invoke("appopenOn");
    invoke("appopenOn", 1.0, [this] { appopenOn(); });
}

void MaxAdManager::appopenOn() {
    wp::log_error(" before appopen onpuased activity");
    if (!isShowingAd) {
        wp::log_error("appopen onpuased activity");
        ShowAppOpen();
    }
    // Runs on both paths. A flag left up by an earlier ad or a banner click shows nothing this
    // time but is cleared five seconds on, so a later return can show an ad.
    ScheduleResetAdShowVar();
}

// Placements ----------------------------------------------------------------------------------
//
// Full-screen placements mark the facade busy at once, so a return to the foreground meanwhile
// shows no app-open ad. disableAllAds7 turns off everything but rewarded video: the placements
// it governs return before they mark the facade busy. When a placement shows nothing, the
// flag is cleared after the same grace as after a closed ad (the design left it set until
// some later ad's reset, blocking the app-open ads of the next return).

// One pending reset at a time, counted from the latest ad's end.
void MaxAdManager::ScheduleResetAdShowVar() {
    // Without the cancel an older timer could clear the flag too early. If one ad ends at 10 s and
    // another at 12 s, the flag falls at 17 s, not at 15 s.
    cancel_invoke("ResetAdShowVar");
    invoke("ResetAdShowVar", kResetAdShowDelay, [this] { ResetAdShowVar(); });
}

void MaxAdManager::ShowMaxInterstitial() {
    // Callers have already raised isShowingAd, so finding nothing ready must still schedule its
    // reset.
    if (!Max().is_ready(AdsIDS::MaxInterstitialAdID)) {
        ScheduleResetAdShowVar();
        return;
    }
    wp::log("Showing...");
    Max().show(wp::AdFormat::Interstitial, AdsIDS::MaxInterstitialAdID);
}

// No fall-back: with the direct network chosen and nothing loaded there, nothing is shown.
void MaxAdManager::ShowMainMenuInterstitial() {
    if (disableAllAds7) return;
    isShowingAd = true;
    // This overwrites the setting itself: turning disableAdmobAds off later does not bring the
    // direct network back here until mainMenuAdmobPriorty is set again.
    if (disableAdmobAds) mainMenuAdmobPriorty = false;
    if (mainMenuAdmobPriorty) {
        AdmobManager* admob = Admob();
        if (admob != nullptr && admob->IsInterstitialLoaded())
            admob->ShowAdmobInterstitial();
        else
            ScheduleResetAdShowVar();
        return;
    }
    ShowMaxInterstitial();
}

void MaxAdManager::ShowGamePlayInterstitial() {
    if (disableAllAds7) return;
    isShowingAd = true;
    if (gamePlayMaxPriorty) {
        ShowMaxInterstitial();
        return;
    }
    // With the direct network switched off the pointer is null without asking Admob(), so no error
    // line is written for a manager that is not wanted.
    AdmobManager* admob = disableAdmobAds ? nullptr : Admob();
    if (admob != nullptr && admob->IsInterstitialLoaded())
        admob->ShowAdmobInterstitial();
    else
        ScheduleResetAdShowVar();
}

void MaxAdManager::ShowRewardedAd() {
    isShowingAd = true;
    if (disableAdmobAds) admobRewardedPriorty = false;
    const bool max_ready = Max().is_ready(AdsIDS::MaxRewardedAdID);
    // Direct network first, mediation as the fall-back. When neither holds a video nothing is
    // shown, and only the reset is scheduled.
    if (admobRewardedPriorty) {
        AdmobManager* admob = Admob();
        if (admob != nullptr && admob->IsRewardedLoaded()) {
            admob->ShowRewardedAd();
        } else if (max_ready) {
            wp::log("Direct rewarded ad not loaded: showing the mediation rewarded ad");
            Max().show(wp::AdFormat::Rewarded, AdsIDS::MaxRewardedAdID);
        } else {
            ScheduleResetAdShowVar();
        }
        return;
    }
    // Mediation first; the direct network is tried below when no mediation video is ready.
    if (max_ready) {
        wp::log("Showing Rewarded Ad");
        Max().show(wp::AdFormat::Rewarded, AdsIDS::MaxRewardedAdID);
        return;
    }
    wp::log("Rewarded Ad not ready");
    AdmobManager* admob = disableAdmobAds ? nullptr : Admob();
    // Read before ShowRewardedAd, which may use up the loaded video. Asked afterwards, the answer
    // could be false with a video on screen, and the flag's reset would be scheduled too early.
    const bool direct_loaded = admob != nullptr && admob->IsRewardedLoaded();
    if (admob != nullptr) admob->ShowRewardedAd();  // shows, or requests a new video
    if (!direct_loaded) ScheduleResetAdShowVar();
}

bool MaxAdManager::RewardedAdReady() const {
    // admobRewardedPriorty is not looked at, because either order in ShowRewardedAd falls back to
    // the other network: one ready video on an allowed network is enough.
    if (Max().is_ready(AdsIDS::MaxRewardedAdID)) return true;
    const AdmobManager* admob = disableAdmobAds ? nullptr : admobManager.get();
    return admob != nullptr && admob->IsRewardedLoaded();
}

void MaxAdManager::ShowAppOpen() {
    if (disableAllAds7) return;
    isShowingAd = true;
    // Changes the setting for good, like the priorities of the other placements, so later calls go
    // to mediation too.
    if (disableAdmobAds) maxAppOpenPriorty = true;
    if (!maxAppOpenPriorty) {
        AppOpenAdManager& direct = AppOpenAdManager::Instance();
        // ShowAdIfAvailable makes the same two tests but returns nothing. Testing here first tells
        // the facade whether a showing was asked for or the flag needs its reset.
        if (direct.IsAdAvailable() && !direct.isShowingAd)
            direct.ShowAdIfAvailable();
        else
            ScheduleResetAdShowVar();
        return;
    }
    if (Max().is_ready(AdsIDS::MaxAppOpenAdId))
        Max().show(wp::AdFormat::AppOpen, AdsIDS::MaxAppOpenAdId);
    else
        ScheduleResetAdShowVar();
}

// The mini-game marks the facade busy before the switch is tested, like a rewarded video.
void MaxAdManager::ShowAdWithGame() {
    isShowingAd = true;
    if (wp::network_reachability() == wp::NetworkReachability::NotReachable) {
        wp::log_error("Not Connected to Internet");
        ScheduleResetAdShowVar();
        return;
    }
    if (disableAllAds7) {
        ScheduleResetAdShowVar();
        return;
    }
    try {
        // The scene is added to the one already loaded, which stays. A failed load is logged and
        // does not reach the caller.
        wp::Engine::current().load_scene_additive(SceneTable::LuckyWheel);
    } catch (const std::exception& e) {
        wp::log_error(std::string("Exception    ") + e.what());
    }
}

// Banners ---------------------------------------------------------------------------------------

// The set-up made at start-up does not count: the first ShowBanner of a run creates the banner
// again and shows it a second later.
void MaxAdManager::ShowBanner() {
    if (disableAllAds7) return;
    if (isBannerInitialize) {
        Max().show(wp::AdFormat::TopBanner, AdsIDS::MaxBannerAdId);
        return;
    }
    // Set before the delayed show, so another ShowBanner within that second takes the short path
    // above and does not create the banner again.
    isBannerInitialize = true;
    InitializeBannerAds();
    invoke("DelayForBanner", 1.0,
           [] { Max().show(wp::AdFormat::TopBanner, AdsIDS::MaxBannerAdId); });
}

void MaxAdManager::HideBanner() {
    try {
        Max().hide(AdsIDS::MaxBannerAdId);
        // Hidden whichever network is chosen, and read from the handle directly, so hiding in a
        // scene without a direct manager logs no error.
        if (AdmobManager* admob = admobManager.get()) admob->HideBanner();
    } catch (const std::exception&) {
        // Hiding what is not there is no fault.
    }
}

// The other network's top banner is left as it is.
void MaxAdManager::ShowTopBanner(bool mediation) {
    if (mediation) {
        ShowBanner();
    } else if (AdmobManager* admob = Admob()) {
        admob->ShowMMTopBanner();
    }
}

// The chosen network's top banner, the other one's hidden.
void MaxAdManager::SwitchTopBanner(bool mediation) {
    // HideBanner takes down the banners of both networks, so for the direct network the hiding
    // must come before ShowTopBanner, which puts the wanted one back.
    if (!mediation)
        HideBanner();
    else if (AdmobManager* admob = admobManager.get())
        admob->HideBanner();
    ShowTopBanner(mediation);
}

void MaxAdManager::MMInvokeBanner() {
    SwitchTopBanner(maxTopBannerPriorty);
}

void MaxAdManager::GPInvokeBanner() {
    // Play has a setting of its own. With the defaults the main menu uses the mediation banner and
    // play the direct one, so going from one to the other swaps the networks.
    SwitchTopBanner(GPmaxTopBannerPriorty);
}

void MaxAdManager::InvokeBanner() {
    // Runs 3 s after LoadAllAds. If mediation is chosen and no ShowBanner came earlier, the banner
    // is created again and shown a second later, about 4 s after LoadAllAds.
    if (enableStartertopbanner) ShowTopBanner(maxTopBannerPriorty);
}

void MaxAdManager::ShowChosenMRec(std::string_view direct_line) {
    if (maxBigBannerPriorty) {
        Max().show(wp::AdFormat::MediumRectangle, AdsIDS::MaxMRecAdId);
    } else {
        // Each caller passes its own text, so the log tells a start-up rectangle from a later one.
        wp::log_error(direct_line);
        if (AdmobManager* admob = Admob()) admob->ShowBigBanner();
    }
}

// Not governed by disableAllAds7; only the ShowBanner inside it is.
void MaxAdManager::ShowMRec() {
    // Both top banners go first. One comes back below only if enabletopbanner is set, and
    // enableMaxpanelTopBanner then picks its network independently of the rectangle's.
    if (Instance.alive()) Instance->HideBanner();
    ShowChosenMRec("Showing the direct network's big banner");
    if (!enabletopbanner) return;
    wp::log_error("Show abmmer" + wp::bool_text(enabletopbanner));
    ShowTopBanner(enableMaxpanelTopBanner);
}

void MaxAdManager::ShowStarterMrec() {
    wp::log("From Starter MRec function");
    // Unlike ShowMRec, the start-up rectangle obeys the general switch, and it leaves the top
    // banners as they are.
    if (disableAllAds7) return;
    ShowChosenMRec("Showing the direct network's big banner at start-up");
}

void MaxAdManager::HideMRec() {
    // Both networks' rectangles are hidden without asking maxBigBannerPriorty, which may have been
    // overwritten since the rectangle was shown.
    Max().hide(AdsIDS::MaxMRecAdId);
    if (AdmobManager* admob = admobManager.get()) admob->HideBigBanner();
}

void MaxAdManager::ResetAdShowVar() {
    // Until the timer gets here, a return to the foreground just after an ad still finds the flag
    // up and does not answer that ad with an app-open one.
    isShowingAd = false;
}
