#include "ads/AnalyticsRevenueAds.h"

#include "platform/engine/engine.h"
#include "platform/services/analytics.h"
#include "platform/services/attribution.h"
#include "platform/store/debug_log.h"

namespace {

wp::AnalyticsService& Analytics() {
    return wp::AnalyticsService::current();
}

wp::AttributionService& Attribution() {
    return wp::AttributionService::current();
}

}  // namespace

void AnalyticsRevenueAds::OnRevenueMaxPaidEvent(const wp::AdInfo& adInfo, double revenue) {
    wp::log_error("Mediation revenue paid event received");
    const std::string country = wp::MediationService::current().configuration().country_code;
    ImpressionData data;
    data.Revenue = revenue;
    data.CountryCode = country;
    data.NetworkName = adInfo.network;
    data.AdUnitIdentifier = adInfo.ad_unit_id;
    // The simulated service names no placement with an impression; it stays empty.
    data.AdFormat = std::string(wp::ad_format_name(adInfo.format));
    SendEvent(data);

    wp::AdRevenueRecord record;
    record.network = adInfo.network;
    record.mediation_network = mediationNetwork;
    record.revenue = {revenue, "USD"};
    record.params = {{"country", country},
                     {"ad_unit", adInfo.ad_unit_id},
                     {"ad_type", data.AdFormat},
                     {"placement", data.Placement}};
    Attribution().log_ad_revenue(record);
}

// The revenue always travels as US dollars; the network's own currency code goes along as
// "country" to attribution and as the ad format to analytics, where the reports expect it.
void AnalyticsRevenueAds::OnRevenueAdmobPaidEvent(const wp::AdInfo& adInfo,
                                                  const wp::AdValue& value) {
    wp::log_error("Direct network paid event received");
    const double revenue = static_cast<double>(value.value_micros) / 1000000.0;
    wp::AdRevenueRecord record;
    record.network = kDirectNetworkName;
    record.mediation_network = mediationNetwork_admob;
    record.revenue = {revenue, "USD"};
    // The format too, so revenue reports can tell a direct banner from a direct video.
    record.params = {{"country", value.currency_code},
                     {"ad_type", std::string(wp::ad_format_name(adInfo.format))}};
    Attribution().log_ad_revenue(record);

    ImpressionData data;
    data.AdFormat = value.currency_code;
    data.Revenue = revenue;
    SendEvent(data);
}

void AnalyticsRevenueAds::SendEvent(const ImpressionData& data) {
    SendEventRealtime(data);
}

void AnalyticsRevenueAds::SendEventRealtime(const ImpressionData& data) {
    Analytics().log_event("ad_impression_NiBG", {{"ad_platform", std::string(kAdPlatform)},
                                                 {"ad_source", data.NetworkName},
                                                 {"ad_unit_name", data.AdUnitIdentifier},
                                                 {"currency", std::string("USD")},
                                                 {"value", data.Revenue},
                                                 {"placement", data.Placement},
                                                 {"country_code", data.CountryCode},
                                                 {"ad_format", data.AdFormat}});
}
