/*
 * Holds one app-open ad of the direct network at a time and shows it on request. Calls to the
 * network return nothing here; results come back as notifications, subscribed in the constructor,
 * and loading_ and showing_requested_ tell whether a notification answers a request of this
 * object. A load runs from LoadAd to OnLoaded, which stores the ad with its time. A showing runs
 * from ShowAdIfAvailable through OnPresented to OnDismissed, which drops the ad and loads the
 * next.
 */
#include "ads/AppOpenAdManager.h"

#include "ads/AdsIDS.h"
#include "ads/AnalyticsRevenueAds.h"
#include "platform/engine/engine.h"
#include "platform/store/debug_log.h"

AppOpenAdManager& AppOpenAdManager::Instance() {
    return wp::Engine::current().service<AppOpenAdManager>();
}

// A real network raises these on each ad object; the simulated one raises them per format,
// so they are subscribed once, for the life of the run, and filtered by unit.
AppOpenAdManager::AppOpenAdManager() {
    wp::DirectAdNetwork& direct = wp::DirectAdNetwork::current();
    wp::AdEvents& events = direct.events(wp::AdFormat::AppOpen);
    events.loaded.add(this, [this](const wp::AdInfo& i) { OnLoaded(i); });
    events.load_failed.add(
        this, [this](const wp::AdInfo& i, const wp::AdError& e) { OnLoadFailed(i, e); });
    events.displayed.add(this, [this](const wp::AdInfo& i) { OnPresented(i); });
    events.hidden.add(this, [this](const wp::AdInfo& i) { OnDismissed(i); });
    events.display_failed.add(
        this, [this](const wp::AdInfo& i, const wp::AdError& e) { OnFailedToPresent(i, e); });
    direct.paid(wp::AdFormat::AppOpen).add(this, [this](const wp::AdInfo& i, const wp::AdValue& v) {
        OnPaid(i, v);
    });
}

bool AppOpenAdManager::Mine(const wp::AdInfo& info) const {
    return info.ad_unit_id == AdsIDS::adMobAppOpenID;
}

bool AppOpenAdManager::IsAdAvailable() const {
    if (!ad) return false;
    // Held time in fractional hours, so nothing is rounded: 3 h 54 min gives 3.9 and passes,
    // exactly 4 h gives 4.0 and fails.
    const std::chrono::duration<double, std::ratio<3600>> held = clock() - loadTime;
    return held.count() < kAdValidHours;
}

void AppOpenAdManager::LoadAd() {
    if (IsAdAvailable()) {
        wp::log("Ad was Loaded");
        return;
    }
    wp::log("Loading add...");
    // Requested for landscape, the game's only orientation; the simulated network has no
    // orientations of its own.
    ad.reset();
    // Raised before the request, so a notification that came back during load() itself would still
    // be accepted.
    loading_ = true;
    wp::DirectAdNetwork::current().load(wp::AdFormat::AppOpen, AdsIDS::adMobAppOpenID);
}

void AppOpenAdManager::OnLoaded(const wp::AdInfo& info) {
    // Without this test another unit's ad, or a notification nobody here is waiting for, would
    // replace the held ad and restart its four hours.
    if (!Mine(info) || !loading_) return;
    loading_ = false;
    ad = info;
    loadTime = clock();
}

void AppOpenAdManager::OnLoadFailed(const wp::AdInfo& info, const wp::AdError& error) {
    if (!Mine(info) || !loading_) return;
    loading_ = false;
    wp::log("Failed to load the ad. (reason: " + error.message + ")");
}

void AppOpenAdManager::ShowAdIfAvailable() {
    wp::log("Show IF Available");
    if (!IsAdAvailable() || isShowingAd) return;
    showing_requested_ = true;
    wp::DirectAdNetwork::current().show(wp::AdFormat::AppOpen, ad->ad_unit_id);
}

void AppOpenAdManager::OnPresented(const wp::AdInfo& info) {
    if (!Mine(info) || !showing_requested_) return;
    wp::log("Displayed app open ad");
    isShowingAd = true;
    wp::log("Recorded ad impression");
}

void AppOpenAdManager::OnPaid(const wp::AdInfo& info, const wp::AdValue& value) {
    if (!Mine(info) || !showing_requested_) return;
    AnalyticsRevenueAds::OnRevenueAdmobPaidEvent(info, value);
    wp::log("Received paid event. (currency: " + value.currency_code +
            ", value: " + std::to_string(value.value_micros));
}

void AppOpenAdManager::OnDismissed(const wp::AdInfo& info) {
    if (!Mine(info) || !showing_requested_) return;
    showing_requested_ = false;
    wp::log("Closed app open ad");
    // Has to come before LoadAd below, which returns early while an ad is available.
    ad.reset();
    isShowingAd = false;
    LoadAd();
}

void AppOpenAdManager::OnFailedToPresent(const wp::AdInfo& info, const wp::AdError& error) {
    if (!Mine(info) || !showing_requested_) return;
    showing_requested_ = false;
    wp::log("Failed to present the ad (reason: " + error.message + ")");
    // With the ad dropped, the next LoadAd makes a new request instead of finding this one still
    // available.
    ad.reset();
}
