// The direct ad network's app-open ad: loads one, keeps it for less than four hours, and
// shows it when the ad facade decides an app-open ad from that network is due. A plain
// object shared for the whole run (an engine service: created by the first Instance()).
#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>

#include "platform/services/ad_format.h"
#include "platform/services/ad_service.h"

class AppOpenAdManager {
public:
    // How long a loaded ad may be shown. [Units: h]
    static constexpr double kAdValidHours = 4.0;

    // The run's instance; the first call creates it.
    static AppOpenAdManager& Instance();

    AppOpenAdManager();
    AppOpenAdManager(const AppOpenAdManager&) = delete;
    AppOpenAdManager& operator=(const AppOpenAdManager&) = delete;

    // An ad is held and was loaded less than four hours ago.
    bool IsAdAvailable() const;
    // Loads an ad unless one is available.
    void LoadAd();
    // Shows the held ad if it is available and none of this manager's is on screen.
    void ShowAdIfAvailable();

    // The loaded ad (its unit), if any.
    std::optional<wp::AdInfo> ad;
    // An ad of this manager is on screen (independent of the facade's flag).
    bool isShowingAd = false;
    // When `ad` finished loading, UTC.
    std::chrono::system_clock::time_point loadTime{};

    // The UTC clock (tests move it on).
    std::function<std::chrono::system_clock::time_point()> clock = std::chrono::system_clock::now;

private:
    void OnLoaded(const wp::AdInfo& info);
    void OnLoadFailed(const wp::AdInfo& info, const wp::AdError& error);
    void OnPresented(const wp::AdInfo& info);
    void OnPaid(const wp::AdInfo& info, const wp::AdValue& value);
    void OnDismissed(const wp::AdInfo& info);
    void OnFailedToPresent(const wp::AdInfo& info, const wp::AdError& error);
    bool Mine(const wp::AdInfo& info) const;

    bool loading_ = false;
    bool showing_requested_ = false;  // ShowAdIfAvailable asked; its notifications count
};
