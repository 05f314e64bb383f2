// Paid impressions reach both journals once each, in the units and fields their readers
// expect, and the mediation loads send their attribution events.
#include "AdRun.h"

namespace {

using Json = nlohmann::ordered_json;

class AdRevenue : public AdRun {
protected:
    // Lines of `file` whose `field` of "params" has `value` (and whose event is `event`).
    std::vector<Json> Lines(const char* file, const char* event, const char* field,
                            const std::string& value) {
        std::vector<Json> out;
        for (const Json& line : Journal(file))
            if (line["event"] == event && line["params"].value(field, std::string("-")) == value)
                out.push_back(line);
        return out;
    }
    std::vector<Json> Impressions(const std::string& ad_format) {
        return Lines(wp::AnalyticsService::kFileName, "ad_impression_NiBG", "ad_format", ad_format);
    }
};

// The direct network pays in micro-units; its currency code travels as "country" and as the
// analytics ad format, and the impression's format goes to attribution as "ad_type", so a
// revenue summary tells the direct formats apart.
TEST_F(AdRevenue, ADirectImpressionOf2500MicrosIsReportedAs0Point0025ToBoth) {
    Start(R"({"direct": {"interstitial": {"revenue": 0.0025}}})");
    Warm();
    Go("MainMenu");
    Facade().ShowMainMenuInterstitial();
    Frames(5);
    ASSERT_EQ(FullScreen(), AdsIDS::admobInterAdID);

    const std::vector<Json> analytics = Impressions("USD");
    ASSERT_EQ(analytics.size(), 1u);
    const Json& p = analytics[0]["params"];
    EXPECT_DOUBLE_EQ(p["value"].get<double>(), 0.0025);
    for (const char* empty : {"ad_source", "ad_unit_name", "placement", "country_code"})
        EXPECT_EQ(p[empty], "") << empty;

    const std::vector<Json> attribution =
        Lines(wp::AttributionService::kFileName, "ad_revenue", "country", "USD");
    ASSERT_EQ(attribution.size(), 1u);
    EXPECT_EQ(attribution[0]["network"], "direct");
    EXPECT_EQ(attribution[0]["mediation_network"], "direct");
    EXPECT_DOUBLE_EQ(attribution[0]["revenue"]["amount"].get<double>(), 0.0025);
    EXPECT_EQ(attribution[0]["revenue"]["currency"], "USD");
    EXPECT_EQ(attribution[0]["params"],
              Json::parse(R"({"country": "USD", "ad_type": "interstitial"})"));
}

TEST_F(AdRevenue, AMediationImpressionIsOneAnalyticsEventAndOneRevenueRecord) {
    Start(R"({"mediation": {"interstitial": {"revenue": 0.004}, "country_code": "DE"}})");
    Warm();
    Go("GamePlay");
    Facade().ShowGamePlayInterstitial();
    Frames(5);
    ASSERT_EQ(FullScreen(), AdsIDS::MaxInterstitialAdID);

    const std::vector<Json> analytics = Impressions("interstitial");
    ASSERT_EQ(analytics.size(), 1u);
    const Json expected = Json::parse(R"({"ad_platform": "mediation", "ad_source": "mediation",
        "ad_unit_name": ")" + AdsIDS::MaxInterstitialAdID +
                                      R"(", "currency": "USD",
        "value": 0.004, "placement": "", "country_code": "DE", "ad_format": "interstitial"})");
    EXPECT_EQ(analytics[0]["params"], expected);  // ordered: the keys' order counts too

    const std::vector<Json> attribution =
        Lines(wp::AttributionService::kFileName, "ad_revenue", "ad_type", "interstitial");
    ASSERT_EQ(attribution.size(), 1u);
    EXPECT_EQ(attribution[0]["network"], "mediation");
    EXPECT_EQ(attribution[0]["mediation_network"], "mediation");
    EXPECT_DOUBLE_EQ(attribution[0]["revenue"]["amount"].get<double>(), 0.004);
    EXPECT_EQ(attribution[0]["params"],
              Json::parse(R"({"country": "DE", "ad_unit": ")" + AdsIDS::MaxInterstitialAdID +
                          R"(", "ad_type": "interstitial", "placement": ""})"));
}

// The banner is set up twice (at start-up and by the first ShowBanner); its impressions
// still count once each.
TEST_F(AdRevenue, EachBannerImpressionCountsOnce) {
    Start();
    Warm();
    ASSERT_EQ(Banners(), std::vector<std::string>{AdsIDS::MaxBannerAdId});
    EXPECT_EQ(Impressions("top_banner").size(), 1u);
    Facade().GPInvokeBanner();  // the mediation banner goes, the direct one comes
    Run(1.0);
    Facade().MMInvokeBanner();  // and back
    Run(1.0);
    ASSERT_EQ(Banners(), std::vector<std::string>{AdsIDS::MaxBannerAdId});
    EXPECT_EQ(Impressions("top_banner").size(), 2u);
    EXPECT_EQ(
        Lines(wp::AttributionService::kFileName, "ad_revenue", "ad_type", "top_banner").size(), 2u);
}

TEST_F(AdRevenue, MediationLoadsSendTheirAttributionEvents) {
    Start();
    Warm();  // both formats loaded
    wp::AdNetworkBehaviour empty;
    for (wp::AdFormat format : {wp::AdFormat::Interstitial, wp::AdFormat::Rewarded})
        empty.format(format).fill_rate = 0;
    wp::MediationService::current().set_behaviour(empty);
    Facade().ShowGamePlayInterstitial();  // displayed; its reload fails
    Run(6.0);
    Facade().ShowRewardedAd();  // displayed; its reload on the close (10 s on) fails
    Run(12.0);

    const struct {
        const char* event;
        const char* category;
        const char* action;
    } cases[] = {
        {"af_inters_Api_called", "Interstitial", "Loaded"},
        {"af_inters_Failed", "Interstitial", "Failed"},
        {"af_inters_Display", "Interstitial", "Display"},
        {"af_Rewarded_Api_called", "Rewarded", "Loaded"},
        {"af_rewarded_Failed", "Rewarded", "Failed"},
        {"af_rewarded_Display", "Rewarded", "Display"},
    };
    const std::vector<Json> journal = Journal(wp::AttributionService::kFileName);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.event);
        int seen = 0;
        for (const Json& line : journal) {
            if (line["event"] != c.event) continue;
            ++seen;
            EXPECT_EQ(line["params"], Json({{"category", c.category}, {"action", c.action}}));
        }
        EXPECT_GE(seen, 1);
    }
}

}  // namespace
