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

    // Banner and medium-rectangle requests so far, one count per operation. Their views come
    // with the ad services; until then the counts are what a caller can see of them.
    struct BannerRequests {
        int mmInvokeBanner = 0;
        int gpInvokeBanner = 0;
        int hideBanner = 0;
        int showMRec = 0;
        int hideMRec = 0;
    };
    BannerRequests bannerRequests;

    void awake() override;
    void start() override;
    void on_destroy() override;

    // Placements.
    void ShowMainMenuInterstitial();
    void ShowGamePlayInterstitial();
    void ShowRewardedAd();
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

private:
    void OnAdmobRewardedAdCompleted();
};
