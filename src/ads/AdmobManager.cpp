/*
 * Runs the direct network's ads as a cycle of request, show and notification. Each request stores
 * a record with the format and ad unit and then asks the network to load; the show methods use
 * that record, or make a request when there is nothing to show. The handlers subscribed in awake
 * close the loop: a closed full-screen ad requests its successor at once. They also keep
 * MaxAdManager's showing flag up to date while that facade is alive, and hand paid impressions to
 * AnalyticsRevenueAds. App-open calls go straight on to AppOpenAdManager.
 */
#include "ads/AdmobManager.h"

#include <exception>

#include "ads/AdsIDS.h"
#include "ads/AnalyticsRevenueAds.h"
#include "ads/AppOpenAdManager.h"
#include "ads/MaxAdManager.h"
#include "platform/engine/static_ref.h"
#include "platform/store/debug_log.h"
#include "platform/system/network_reachability.h"

wp::Event<> AdmobManager::OnRewardedAdCompletedEvent;

namespace {

// The constant exists only so that its initialiser registers the callback at program start. The
// event is static and outlives any one manager, so without the clear its subscribers would carry
// over a reset of the statics.
const bool kRegistered = [] {
    wp::on_reset_statics([] { AdmobManager::OnRewardedAdCompletedEvent.clear(); });
    return true;
}();

wp::DirectAdNetwork& Direct() {
    return wp::DirectAdNetwork::current();
}

}  // namespace

bool DirectFullScreenAd::IsLoaded() const {
    // Readiness is looked up by unit alone. The request number plays no part in it and serves only
    // the log text.
    return Direct().is_ready(unit);
}

std::string DirectFullScreenAd::ToString() const {
    // The third request of a run, for example, reads as the format's name, then "#3", then the
    // unit in parentheses.
    return std::string(wp::ad_format_name(format)) + " #" + std::to_string(request) + " (" + unit +
           ")";
}

std::string DirectBannerView::ToString() const {
    return std::string(wp::ad_format_name(format)) + " view (" + unit + ")";
}

// A real network raises its notifications on each ad object; the simulated one raises them
// per format, so this manager subscribes once, when it is created, rather than per request.
void AdmobManager::awake() {
    wp::DirectAdNetwork& direct = Direct();
    // The app's id with the network comes with the build; its completion is not needed.
    direct.initialize({}, nullptr);

    wp::AdEvents& inter = direct.events(wp::AdFormat::Interstitial);
    inter.loaded.add(this, &AdmobManager::HandleAdLoaded);
    inter.load_failed.add(this, &AdmobManager::HandleFailedToReceiveAd);
    inter.displayed.add(this, &AdmobManager::HandleAdOpened);
    inter.hidden.add(this, &AdmobManager::HandleAdClosed);
    direct.paid(wp::AdFormat::Interstitial).add(this, &AdmobManager::HandlePaid);

    wp::AdEvents& rewarded = direct.events(wp::AdFormat::Rewarded);
    rewarded.loaded.add(this, &AdmobManager::HandleRewardedAdLoaded);
    rewarded.load_failed.add(this, &AdmobManager::HandleRewardedAdFailedToLoad);
    rewarded.displayed.add(this, &AdmobManager::HandleRewardedAdOpening);
    rewarded.display_failed.add(this, &AdmobManager::HandleRewardedAdFailedToShow);
    rewarded.reward_earned.add(this, &AdmobManager::HandleUserEarnedReward);
    rewarded.hidden.add(this, &AdmobManager::HandleRewardedAdClosed);
    direct.paid(wp::AdFormat::Rewarded).add(this, &AdmobManager::HandlePaid);

    // Both top banner formats are subscribed because RequestAdmobBanner picks one of them only
    // later. The medium rectangle shares these handlers, which tell the formats apart by
    // info.format.
    for (const wp::AdFormat banner :
         {wp::AdFormat::MediumRectangle, wp::AdFormat::TopBanner, wp::AdFormat::AdaptiveBanner}) {
        wp::AdEvents& events = direct.events(banner);
        events.loaded.add(this, &AdmobManager::HandleBannerLoaded);
        events.load_failed.add(this, &AdmobManager::HandleBannerFailedToLoad);
        events.clicked.add(this, &AdmobManager::HandleBannerOpened);
        direct.paid(banner).add(this, &AdmobManager::HandlePaid);
    }
}

bool AdmobManager::Online() {
    return wp::network_reachability() != wp::NetworkReachability::NotReachable;
}

void AdmobManager::MarkFacadeShowingAd() {
    // The facade can be gone while this manager still receives notifications, so it is checked
    // before each use.
    if (MaxAdManager::Instance.alive()) MaxAdManager::Instance->isShowingAd = true;
}

// Interstitial ---------------------------------------------------------------------------

void AdmobManager::RequestInterstitial() {
    // The record is replaced before the network check, so a request made offline still leaves one
    // behind. The counter is shared with rewarded videos: if an interstitial takes 1 and a video
    // is requested next, the video gets 2.
    interstitial =
        DirectFullScreenAd{wp::AdFormat::Interstitial, AdsIDS::admobInterAdID, ++requests_};
    if (!Online()) {
        wp::log_error("Not Connected to Internet");
        // Nothing here schedules a retry. The next attempt comes from a later request, such as
        // ShowAdmobInterstitial finding no loaded ad.
        return;
    }
    // A standard exception from the load ends here as a log line. HandleAdClosed relies on this:
    // an exception passing through would skip its reset of the facade's showing flag.
    try {
        Direct().load(wp::AdFormat::Interstitial, interstitial->unit);
    } catch (const std::exception& e) {
        wp::log(e.what());
    }
}

void AdmobManager::ShowAdmobInterstitial() {
    wp::log("Is Inter Null    " + (interstitial ? interstitial->ToString() : std::string("null")));
    // When no ad is ready, this call only starts a load. HandleAdLoaded just logs, so the manager
    // does not show the ad on arrival and the caller has to ask again.
    if (IsInterstitialLoaded())
        Direct().show(wp::AdFormat::Interstitial, interstitial->unit);
    else
        RequestInterstitial();
}

bool AdmobManager::IsInterLoaded() {
    wp::log("Printing");
    return IsInterstitialLoaded();
}

void AdmobManager::HandleAdLoaded(const wp::AdInfo&) {
    wp::log("Interstitial HandleAdLoaded event received");
}

void AdmobManager::HandleFailedToReceiveAd(const wp::AdInfo& info, const wp::AdError& error) {
    wp::log("HandleFailedToReceiveAd event received with message: " + error.code + " (" +
            info.ad_unit_id + ")");
}

void AdmobManager::HandleAdOpened(const wp::AdInfo&) {
    MarkFacadeShowingAd();
    wp::log("HandleAdOpened event received");
}

void AdmobManager::HandleAdClosed(const wp::AdInfo&) {
    wp::log("HandleAdClosed event received");
    // Loading the successor now gives it the time until the next show. The facade's flag, set in
    // HandleAdOpened, is released through its own scheduled reset rather than cleared directly.
    RequestInterstitial();
    if (MaxAdManager::Instance.alive()) MaxAdManager::Instance->ScheduleResetAdShowVar();
}

// Rewarded video ---------------------------------------------------------------------------

void AdmobManager::RequestRewardBasedVideo() {
    rewardedAd = DirectFullScreenAd{wp::AdFormat::Rewarded, AdsIDS::admobRewardedAdID, ++requests_};
    if (!Online()) {
        wp::log_error("Not Connected to Internet");
        return;
    }
    Direct().load(wp::AdFormat::Rewarded, rewardedAd->unit);
}

void AdmobManager::ShowRewardedAd() {
    if (IsRewardedLoaded())
        Direct().show(wp::AdFormat::Rewarded, rewardedAd->unit);
    else
        RequestRewardBasedVideo();
}

void AdmobManager::HandleRewardedAdLoaded(const wp::AdInfo&) {
    wp::log("HandleRewardedAdLoaded event received");
}

void AdmobManager::HandleRewardedAdFailedToLoad(const wp::AdInfo&, const wp::AdError&) {
    wp::log("HandleRewardedAdFailedToLoad event received with message: ");
}

void AdmobManager::HandleRewardedAdOpening(const wp::AdInfo&) {
    wp::log("HandleRewardedAdOpening event received");
}

void AdmobManager::HandleRewardedAdFailedToShow(const wp::AdInfo&, const wp::AdError& error) {
    wp::log("HandleRewardedAdFailedToShow event received with message: " + error.code + ": " +
            error.message);
    // A failed show also has to release the facade's flag. No new video is requested here; the
    // next ShowRewardedAd does that if none is loaded.
    if (MaxAdManager::Instance.alive()) MaxAdManager::Instance->ScheduleResetAdShowVar();
}

void AdmobManager::HandleUserEarnedReward(const wp::AdInfo&, const wp::AdReward& reward) {
    wp::log("HandleRewardedAdRewarded event received for " + std::to_string(reward.amount) + " " +
            reward.type);
    // The event carries no arguments, so the amount and type reach the log line only and
    // subscribers learn just that a reward was earned.
    if (!OnRewardedAdCompletedEvent.empty()) OnRewardedAdCompletedEvent.raise();
}

// The design leaves the facade's busy flag set after a direct rewarded video until a later
// return to the foreground clears it; it is cleared here like after every other ad.
void AdmobManager::HandleRewardedAdClosed(const wp::AdInfo&) {
    wp::log("HandleRewardedAdClosed event received");
    RequestRewardBasedVideo();
    if (MaxAdManager::Instance.alive()) MaxAdManager::Instance->ScheduleResetAdShowVar();
}

// Banners ------------------------------------------------------------------------------------

void AdmobManager::ShowBigBanner() {
    wp::log("Big View  " + (bigBannerViewBig ? bigBannerViewBig->ToString() : std::string()));
    // The existence of the record decides, not whether an ad has loaded: once a view has been
    // requested, later calls go to show until DestroyBigBanner drops the record.
    if (bigBannerViewBig)
        Direct().show(bigBannerViewBig->format, bigBannerViewBig->unit);
    else
        RequestBigBanner();  // the network shows a new view as soon as its ad has loaded
}

void AdmobManager::RequestBigBanner() {
    bigBannerViewBig = DirectBannerView{wp::AdFormat::MediumRectangle, AdsIDS::admboBigBannerID,
                                        wp::ScreenPlace::BottomLeft};
    Direct().load(bigBannerViewBig->format, bigBannerViewBig->unit, bigBannerViewBig->place);
}

void AdmobManager::HideBigBanner() {
    wp::log("Hiding Big Banner");
    // Without a view only the first log line appears, so the second one confirms that there was
    // something to hide.
    if (!bigBannerViewBig) return;
    Direct().hide(bigBannerViewBig->unit);
    wp::log("Hided Big Banner");
}

void AdmobManager::DestroyBigBanner() {
    wp::log("Destroying Big Banner");
    if (!bigBannerViewBig) return;
    Direct().hide(bigBannerViewBig->unit);
    wp::log("Destroyed Big Banner");
    // The record goes last because hide needs its unit. With it empty, the next ShowBigBanner
    // requests a fresh view.
    bigBannerViewBig.reset();
}

void AdmobManager::ShowMMTopBanner() {
    if (admobBanner)
        Direct().show(admobBanner->format, admobBanner->unit);
    else
        RequestAdmobBanner();
}

// The facade's EnableAdaptiveBanner is read once, when the view is made.
void AdmobManager::RequestAdmobBanner() {
    // Without a living facade the adaptive banner is the default. Format and unit are chosen
    // together so that they always match.
    const bool adaptive =
        !MaxAdManager::Instance.alive() || MaxAdManager::Instance->EnableAdaptiveBanner;
    admobBanner = adaptive
                      ? DirectBannerView{wp::AdFormat::AdaptiveBanner,
                                         AdsIDS::admobBannerIDAdaptive, wp::ScreenPlace::TopRight}
                      : DirectBannerView{wp::AdFormat::TopBanner, AdsIDS::admobBannerID,
                                         wp::ScreenPlace::TopRight};
    Direct().load(admobBanner->format, admobBanner->unit, admobBanner->place);
}

void AdmobManager::HideBanner() {
    if (!admobBanner) return;
    Direct().hide(admobBanner->unit);
    wp::log("Hide Center Top Banner");
}

void AdmobManager::DestroyBanner() {
    if (!admobBanner) return;
    Direct().hide(admobBanner->unit);
    // Unlike HideBanner, this forgets the view, so the next ShowMMTopBanner builds a new one and
    // reads EnableAdaptiveBanner again. A changed setting takes effect only this way.
    admobBanner.reset();
}

void AdmobManager::HandleBannerLoaded(const wp::AdInfo&) {
    wp::log("HandleAdLoaded event received");
}

void AdmobManager::HandleBannerFailedToLoad(const wp::AdInfo&, const wp::AdError& error) {
    wp::log("HandleFailedToReceiveAd event received with message: " + error.code + ": " +
            error.message);
}

void AdmobManager::HandleBannerOpened(const wp::AdInfo& info) {
    // This handler is wired to the clicked event, so a banner sets the facade's flag when it is
    // tapped, not when it appears. The format changes only the log text and its order.
    if (info.format == wp::AdFormat::MediumRectangle) {
        MarkFacadeShowingAd();
        wp::log_error("BigBannerHandleOnAdOpened");
        wp::log("HandleAdOpened event received");
        return;
    }
    wp::log("HandleAdOpened event received");
    MarkFacadeShowingAd();
    wp::log_error("BannerHandleOnAdOpened");
}

void AdmobManager::HandlePaid(const wp::AdInfo& info, const wp::AdValue& value) {
    // The format selects only the log line; interstitials and top banners add none here. Each paid
    // impression is reported below whatever its format.
    if (info.format == wp::AdFormat::Rewarded) wp::log("HandleRewardedAdpaid event received");
    if (info.format == wp::AdFormat::MediumRectangle) wp::log("HandleAdpaid event received");
    AnalyticsRevenueAds::OnRevenueAdmobPaidEvent(info, value);
}

// App-open ------------------------------------------------------------------------------------

void AdmobManager::LoadApOpen() {
    AppOpenAdManager::Instance().LoadAd();
}

void AdmobManager::ShowAppOpen() {
    AppOpenAdManager::Instance().ShowAdIfAvailable();
}
