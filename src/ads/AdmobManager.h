// The direct ad network manager: one interstitial, one rewarded video, one top banner and
// one medium-rectangle "big banner" of the direct network. Only the ad facade calls it
// (through MaxAdManager::admobManager); it passes the network's notifications on: openings
// to the facade's isShowingAd, earned rewards to OnRewardedAdCompletedEvent, paid
// impressions to the revenue report.
#pragma once

#include <optional>
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/event.h"
#include "platform/services/ad_format.h"
#include "platform/services/ad_service.h"

// A full-screen ad object of the network, made by one request and replaced by the next; only
// the newest can be shown.
struct DirectFullScreenAd {
    wp::AdFormat format = wp::AdFormat::Interstitial;
    std::string unit;
    int request = 0;  // the request of the run that made it, from 1

    // The network holds a loaded ad for it that is not on screen.
    bool IsLoaded() const;
    // Its text form in log lines.
    std::string ToString() const;
};

// A banner view of the network: created once on first show, then shown and hidden.
struct DirectBannerView {
    wp::AdFormat format = wp::AdFormat::TopBanner;
    std::string unit;
    wp::ScreenPlace place = wp::ScreenPlace::TopRight;

    std::string ToString() const;
};

class AdmobManager : public wp::Component {
public:
    // Raised when the direct network grants a rewarded video's reward.
    static wp::Event<> OnRewardedAdCompletedEvent;

    std::optional<DirectFullScreenAd> interstitial;
    std::optional<DirectFullScreenAd> rewardedAd;
    std::optional<DirectBannerView> bigBannerViewBig;
    std::optional<DirectBannerView> admobBanner;

    void awake() override;

    // Interstitial.
    void RequestInterstitial();
    void ShowAdmobInterstitial();
    // Writes "Printing" and says whether the interstitial is loaded.
    bool IsInterLoaded();
    bool IsInterstitialLoaded() const { return interstitial && interstitial->IsLoaded(); }

    // Rewarded video: shows it when loaded, else requests a new one.
    void RequestRewardBasedVideo();
    void ShowRewardedAd();
    bool IsRewardedLoaded() const { return rewardedAd && rewardedAd->IsLoaded(); }

    // Big banner (medium rectangle, bottom-left).
    void ShowBigBanner();
    void HideBigBanner();
    void DestroyBigBanner();

    // Top banner (top-right; adaptive at the full width when the facade says so).
    void ShowMMTopBanner();
    void HideBanner();
    void DestroyBanner();

    // The direct app-open ad, through the app-open manager.
    void LoadApOpen();
    void ShowAppOpen();

private:
    void RequestBigBanner();
    void RequestAdmobBanner();
    static bool Online();
    // The facade's isShowingAd, set when the player opened one of this network's ads.
    static void MarkFacadeShowingAd();

    // Interstitial notifications.
    void HandleAdLoaded(const wp::AdInfo& info);
    void HandleFailedToReceiveAd(const wp::AdInfo& info, const wp::AdError& error);
    void HandleAdOpened(const wp::AdInfo& info);
    void HandleAdClosed(const wp::AdInfo& info);
    // Rewarded notifications.
    void HandleRewardedAdLoaded(const wp::AdInfo& info);
    void HandleRewardedAdFailedToLoad(const wp::AdInfo& info, const wp::AdError& error);
    void HandleRewardedAdOpening(const wp::AdInfo& info);
    void HandleRewardedAdFailedToShow(const wp::AdInfo& info, const wp::AdError& error);
    void HandleUserEarnedReward(const wp::AdInfo& info, const wp::AdReward& reward);
    void HandleRewardedAdClosed(const wp::AdInfo& info);
    // Banner notifications (big and top).
    void HandleBannerLoaded(const wp::AdInfo& info);
    void HandleBannerFailedToLoad(const wp::AdInfo& info, const wp::AdError& error);
    void HandleBannerOpened(const wp::AdInfo& info);
    void HandlePaid(const wp::AdInfo& info, const wp::AdValue& value);

    int requests_ = 0;
};
