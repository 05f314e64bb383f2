// Revenue reporting: every paid ad impression of either ad service goes to the analytics
// service as one "ad_impression_NiBG" event and to the attribution service as one
// ad-revenue record. A stateless holder of static operations, called on the main thread
// from the services' paid notifications.
#pragma once

#include <string>

#include "platform/services/ad_format.h"
#include "platform/services/ad_service.h"

// One impression's revenue record, built per report and dropped after it.
struct ImpressionData {
    std::string CountryCode;
    std::string NetworkName;
    std::string AdUnitIdentifier;
    std::string Placement;
    double Revenue = 0;  // [Units: currency units]
    std::string AdFormat;
};

class AnalyticsRevenueAds {
public:
    AnalyticsRevenueAds() = delete;

    // The attribution service's codes for the mediating side of each service.
    static constexpr const char* mediationNetwork = "mediation";
    static constexpr const char* mediationNetwork_admob = "direct";
    // The analytics "ad_platform" of every impression, and the direct network's name as the
    // attribution service knows it.
    static constexpr const char* kAdPlatform = "mediation";
    static constexpr const char* kDirectNetworkName = "direct";

    // A paid impression of the mediation service worth `revenue` US dollars.
    static void OnRevenueMaxPaidEvent(const wp::AdInfo& adInfo, double revenue);
    // A paid impression of the direct network, in micro-units of a currency; `adInfo` names
    // its format, which goes to attribution as "ad_type" as a mediation impression's does.
    static void OnRevenueAdmobPaidEvent(const wp::AdInfo& adInfo, const wp::AdValue& value);
    static void SendEvent(const ImpressionData& data);

private:
    static void SendEventRealtime(const ImpressionData& data);
};
