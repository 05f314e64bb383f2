// The ad facade: every advertisement is asked for here, through MaxAdManager::Instance.
//
// It carries the ad settings (public fields; the remote configuration overwrites them once
// per run), the flag isShowingAd, and the static RewardedAdDoneEvent raised once per
// completed rewarded video. It survives scene changes, so one instance serves the whole run.
#pragma once

#include <string>

#include "platform/engine/component.h"
#include "platform/engine/event.h"
#include "platform/engine/handle.h"
#include "platform/engine/static_ref.h"
#include "platform/services/ad_format.h"

class AdmobManager;

class MaxAdManager : public wp::Component {
public:
    static wp::StaticRef<MaxAdManager> Instance;
    // Raised once per completed rewarded video, from either network.
    static wp::Event<> RewardedAdDoneEvent;

    // The direct ad network manager the facade delegates to.
    wp::Handle<AdmobManager> admobManager;

    // Ad settings. Placement choices: "Priorty" true means the network named first.
    bool disableAdmobAds = false;  // no direct network for interstitial, rewarded, app-open
    bool maxTopBannerPriorty = true;  // main-menu and start-up top banner: mediation
    bool maxAppOpenPriorty = false;  // app-open: mediation (true) or direct (false)
    bool disableAppOpenForground = true;  // no app-open ad on return to the foreground
    bool maxBigBannerPriorty = false;  // medium rectangle: mediation or direct big banner
    bool admobRewardedPriorty = false;  // rewarded: direct network first
    bool mainMenuAdmobPriorty = true;  // main-menu interstitial: direct network
    bool gamePlayMaxPriorty = true;  // in-play interstitial: mediation
    bool enableSaterBanner = false;  // stored only
    bool isrussianlangdisabled = false;  // false: the language rule runs after a fetch
    bool GPmaxTopBannerPriorty = false;  // in-play top banner: mediation (true) or direct
    bool _modeSelectionString = true;  // stored only
    bool _skipCutSceneAdString = true;  // stored only
    std::string _playerHealthString = "100";  // shown by the ad test panel only
    bool _gpPauseAdString = true;  // in-play interstitial when a pause panel opens
    bool _exitDialogAdString = false;  // stored only
    bool _ShowShowRadioString = true;  // stored only
    bool _ShowCutSceneString = true;  // stored only
    bool _showMiniGameString = true;  // stored only
    bool EnableAdaptiveBanner = true;  // direct top banner uses the adaptive unit and size
    bool enabletopbanner = false;  // a top banner together with a medium rectangle
    bool enableStartertopbanner = true;  // top banner when the ads first load
    bool disableAllAds7 = false;  // everything but rewarded video off
    bool enableMaxpanelTopBanner = true;  // that top banner from mediation (true) or direct
    bool EnableBigBannerStartUp = true;  // medium rectangle at start-up
    bool tutrioltomainmenu = false;  // the tutorial's end loads the main menu
    std::string _gamePlayAdTimeString = "80";  // in-play interstitial interval, whole seconds

    // Set while a full-screen ad is (being) shown or a banner was clicked; cleared only by
    // ResetAdShowVar(). While set, a return to the foreground shows no app-open ad.
    bool isShowingAd = false;

    // Mediation state.
    bool isBannerInitialize = false;  // ShowBanner has set the mediation banner up
    int interstitialRetryAttempt = 0;  // consecutive failed mediation interstitial loads
    int rewardedRetryAttempt = 0;  // consecutive failed mediation rewarded loads

    // How long after an ad is over isShowingAd is cleared. [Units: s of game time]
    static constexpr double kResetAdShowDelay = 5.0;

    void awake() override;
    void start() override;
    void on_destroy() override;

    // Placements.
    void ShowMainMenuInterstitial();
    void ShowGamePlayInterstitial();
    void ShowRewardedAd();
    // Whether ShowRewardedAd would show a video now (of either network), so an offer can
    // tell the player to wait instead of asking for nothing.
    bool RewardedAdReady() const;
    void ShowBanner();
    void HideBanner();
    void MMInvokeBanner();
    void GPInvokeBanner();
    void ShowMRec();
    void ShowStarterMrec();
    void HideMRec();
    void ShowAppOpen();
    void ShowAdWithGame();
    void ResetAdShowVar();
    // Schedules ResetAdShowVar after kResetAdShowDelay, replacing a pending one: called when
    // an ad closes, fails to show, or a placement finds nothing to show.
    void ScheduleResetAdShowVar();

    void on_application_pause(bool paused) override;

private:
    // Start-up steps.
    void InitMaxNetwork();
    void OnSdkInitialized();
    void LoadAllAds();
    void InvokeRewarded();
    void InvokeInter();
    void InvokeBanner();
    void InvokeAppOpen();
    void InitializeBannerAds();
    // The top banner of the mediation service (true) or the direct network.
    void ShowTopBanner(bool mediation);
    void SwitchTopBanner(bool mediation);
    // The medium rectangle maxBigBannerPriorty picks; `direct_line` notes the direct one.
    void ShowChosenMRec(std::string_view direct_line);
    void InitializeMRecAds();
    void InitializeInterstitialAds();
    void InitializeRewardedAds();
    void LoadInterstitial();
    void LoadRewardedAd();
    void appopenOn();
    void AdmobDoneReward();
    // Shows the mediation interstitial if one is ready.
    void ShowMaxInterstitial();
    void SendAttributionEvent(const char* name, const char* category, const char* action);
    // The direct network manager, or nullptr with one error line when the scene set none.
    AdmobManager* Admob();

    // Mediation notifications.
    void OnInterstitialLoadedEvent(const wp::AdInfo& info);
    void OnInterstitialFailedEvent(const wp::AdInfo& info, const wp::AdError& error);
    void InterstitialFailedToDisplayEvent(const wp::AdInfo& info, const wp::AdError& error);
    void OnInterstitialDisplayedEvent(const wp::AdInfo& info);
    void OnInterstitialDismissedEvent(const wp::AdInfo& info);
    void OnInterstitialRevenuePaidEvent(const wp::AdInfo& info, double revenue);
    void OnRewardedAdLoadedEvent(const wp::AdInfo& info);
    void OnRewardedAdFailedEvent(const wp::AdInfo& info, const wp::AdError& error);
    void OnRewardedAdFailedToDisplayEvent(const wp::AdInfo& info, const wp::AdError& error);
    void OnRewardedAdDisplayedEvent(const wp::AdInfo& info);
    void OnRewardedAdClickedEvent(const wp::AdInfo& info);
    void OnRewardedAdReceivedRewardEvent(const wp::AdInfo& info, const wp::AdReward& reward);
    void OnRewardedAdDismissedEvent(const wp::AdInfo& info);
    void OnRewardedAdRevenuePaidEvent(const wp::AdInfo& info, double revenue);
    void OnBannerAdLoadedEvent(const wp::AdInfo& info);
    void OnBannerAdLoadFailedEvent(const wp::AdInfo& info, const wp::AdError& error);
    void OnBannerAdClickedEvent(const wp::AdInfo& info);
    void OnBannerAdRevenuePaidEvent(const wp::AdInfo& info, double revenue);
    void OnMRecAdLoadedEvent(const wp::AdInfo& info);
    void OnMRecAdLoadFailedEvent(const wp::AdInfo& info, const wp::AdError& error);
    void OnMRecAdClickedEvent(const wp::AdInfo& info);
    void OnMRecAdRevenuePaidEvent(const wp::AdInfo& info, double revenue);
    void OnAppOpenDismissedEvent(const wp::AdInfo& info);
    void OnDirectAppOpenClosed(const wp::AdInfo& info);

    bool bannerEventsSubscribed_ = false;
    // The mediation rewarded video on screen has stood its full time.
    bool rewardEarned_ = false;
};
