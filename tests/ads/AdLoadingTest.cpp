// The facade's start-up: the mediation service started a second in, every format loaded at
// its delay after the service is up, failed mediation loads retried with a doubling wait
// capped at 64 s, and the master switch leaving only the rewarded videos to load.
#include <cmath>
#include <map>

#include "AdRun.h"
#include "support/FaultLines.h"

namespace {

class AdLoading : public AdRun {
protected:
    // Game time each unit was first asked for, by unit, sampled every frame.
    std::map<std::string, double> first_asked;
    std::map<std::string, double> first_on_screen;

    void Watch(double seconds) {
        for (int i = 0; i < static_cast<int>(std::lround(seconds / kAdFrame)); ++i) {
            Frames(1);
            for (const wp::AdService* service : Services())
                for (const wp::AdUnitStatus& unit : service->units())
                    first_asked.emplace(unit.info.ad_unit_id, engine->game_time());
            for (const std::string& unit : OnScreen())
                first_on_screen.emplace(unit, engine->game_time());
        }
    }
};

TEST_F(AdLoading, EveryFormatLoadsAtItsDelayAfterTheMediationServiceIsUp) {
    Start();
    Watch(16.9);
    ASSERT_EQ(Count("Mediation service initialized"), 1);
    const double up = Times("Mediation service initialized")[0];
    // InitMaxNetwork at 1 s, the service's 0.5 s start, its hand-over to the main thread.
    EXPECT_GE(up, 1.5);
    EXPECT_LE(up, 1.5 + 4 * kAdFrame);

    const struct {
        const std::string& unit;
        double delay;  // after the service is up [Units: s]
    } cases[] = {
        {AdsIDS::MaxBannerAdId, 0},  // set up at once, shown by InvokeBanner
        {AdsIDS::MaxMRecAdId, 4},        {AdsIDS::adMobAppOpenID, 5},
        {AdsIDS::admobInterAdID, 8},     {AdsIDS::MaxInterstitialAdID, 9},
        {AdsIDS::admobRewardedAdID, 11}, {AdsIDS::MaxRewardedAdID, 12},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.unit);
        ASSERT_TRUE(first_asked.contains(c.unit));
        EXPECT_NEAR(first_asked[c.unit] - up, c.delay, kSlack);
    }
    EXPECT_EQ(first_asked.size(), std::size(cases));  // nothing else is asked for
    // InvokeBanner at 3 s sets the banner up again and shows it a second later.
    ASSERT_TRUE(first_on_screen.contains(AdsIDS::MaxBannerAdId));
    EXPECT_NEAR(first_on_screen[AdsIDS::MaxBannerAdId] - up, 4.0, kSlack + 0.5);
    EXPECT_EQ(first_on_screen.size(), 1u);
    EXPECT_TRUE(Facade().isBannerInitialize);
    EXPECT_EQ(testing_support::FaultLines(log), 0);
}

// Each mediation format counts its own failures; the direct network's failures are only
// logged.
TEST_F(AdLoading, FailedMediationLoadsRetryAfter2To64SecondsUntilOneSucceeds) {
    Start(R"({"mediation": {"interstitial": {"fill_rate": 0}, "rewarded": {"fill_rate": 0}},
              "direct": {"rewarded": {"fill_rate": 0}}})");
    const struct {
        const char* format;
        const char* loading;
        const char* failed;
        int MaxAdManager::*counter;
    } formats[] = {
        {"interstitial", "Loading...", "Interstitial failed to load with error code: NO_FILL",
         &MaxAdManager::interstitialRetryAttempt},
        {"rewarded", "Loading Rewarded Ad...",
         "Rewarded ad failed to load with error code: NO_FILL",
         &MaxAdManager::rewardedRetryAttempt},
    };
    const double ladder[] = {2, 4, 8, 16, 32, 64, 64};
    Run(212.0);
    for (const auto& f : formats) {
        SCOPED_TRACE(f.format);
        const std::vector<double> loads = Times(f.loading);
        const std::vector<double> fails = Times(f.failed);
        ASSERT_GE(loads.size(), std::size(ladder) + 1);
        for (size_t k = 0; k < std::size(ladder); ++k) {
            SCOPED_TRACE(k);
            EXPECT_NEAR(fails[k] - loads[k], 0.5, kSlack);  // the load latency
            EXPECT_NEAR(loads[k + 1] - fails[k], ladder[k], kSlack);
        }
        EXPECT_EQ(Facade().*f.counter, static_cast<int>(fails.size()));
    }
    EXPECT_EQ(Count("HandleRewardedAdFailedToLoad event received with message: "), 1);

    // The services fill again: the pending retry loads and the count starts over.
    wp::AdNetworkBehaviour fills;
    fills.init_latency = 0;
    wp::MediationService::current().set_behaviour(fills);
    Run(66.0);
    ASSERT_TRUE(wp::MediationService::current().is_ready(AdsIDS::MaxInterstitialAdID));
    ASSERT_TRUE(wp::MediationService::current().is_ready(AdsIDS::MaxRewardedAdID));
    EXPECT_EQ(Facade().interstitialRetryAttempt, 0);
    EXPECT_EQ(Facade().rewardedRetryAttempt, 0);

    // The next failure waits 2 s again: the reload after a shown ad fails.
    wp::AdNetworkBehaviour empty = fills;
    for (wp::AdFormat format : {wp::AdFormat::Interstitial, wp::AdFormat::Rewarded})
        empty.format(format).fill_rate = 0;
    wp::MediationService::current().set_behaviour(empty);
    Stamp();
    lines.clear();
    Facade().ShowGamePlayInterstitial();  // reloads at once on display and on its close
    Run(1.0);
    EXPECT_EQ(Facade().interstitialRetryAttempt, 1);
    Run(5.0);
    Facade().ShowRewardedAd();  // reloads when it closes, 10 s later
    Run(11.0);
    EXPECT_EQ(Facade().rewardedRetryAttempt, 1);
    Run(3.0);
    for (const auto& f : formats) {
        SCOPED_TRACE(f.format);
        const std::vector<double> fails = Times(f.failed);
        ASSERT_GE(fails.size(), 1u);
        // The retry: the first load after the failure that is not a reload of a closed ad.
        double retry = -1;
        for (const double load : Times(f.loading))
            if (retry < 0 && load > fails[0] + kSlack) retry = load;
        EXPECT_NEAR(retry - fails[0], 2.0, kSlack);
    }
}

TEST_F(AdLoading, WithEveryAdOffOnlyTheRewardedVideosOfBothNetworksLoad) {
    Start({}, [](MaxAdManager& ads) { ads.disableAllAds7 = true; });
    Run(15.0);
    const auto units = [](const wp::AdService& service) {
        std::vector<std::string> out;
        for (const wp::AdUnitStatus& unit : service.units()) out.push_back(unit.info.ad_unit_id);
        return out;
    };
    EXPECT_EQ(units(wp::MediationService::current()),
              std::vector<std::string>{AdsIDS::MaxRewardedAdID});
    EXPECT_EQ(units(wp::DirectAdNetwork::current()),
              std::vector<std::string>{AdsIDS::admobRewardedAdID});
    EXPECT_EQ(Count("Rewarded ad loaded"), 1);
    EXPECT_EQ(Count("HandleRewardedAdLoaded event received"), 1);
    EXPECT_TRUE(OnScreen().empty());

    int done = 0;
    MaxAdManager::RewardedAdDoneEvent.add(&done, [&done] { ++done; });
    Facade().ShowRewardedAd();
    Frames(2);
    EXPECT_EQ(FullScreen(), AdsIDS::MaxRewardedAdID);
    Run(11.0);  // a rewarded video stands 10 s
    EXPECT_EQ(done, 1);
}

}  // namespace
