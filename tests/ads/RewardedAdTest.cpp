// Rewarded videos through the facade: the fall-back to the other network, one
// RewardedAdDoneEvent per video watched to its end on either network, none for a video the
// player closed early or for a request that found nothing.
#include "AdRun.h"

namespace {

class RewardedAd : public AdRun {
protected:
    // Counts completions once, and twice through a subscriber added two times.
    void Subscribe() {
        MaxAdManager::RewardedAdDoneEvent.add(&once, [this] { ++once; });
        MaxAdManager::RewardedAdDoneEvent.add(&twice, [this] { ++twice; });
        MaxAdManager::RewardedAdDoneEvent.add(&twice, [this] { ++twice; });
    }
    int once = 0;
    int twice = 0;
};

TEST_F(RewardedAd, EachVideoWatchedToItsEndCompletesOnceAndOneClosedEarlyNever) {
    const struct {
        const char* name;
        bool direct_first;
        const std::string& unit;
        bool closed_early;
        int done;
    } cases[] = {
        {"mediation, watched", false, AdsIDS::MaxRewardedAdID, false, 1},
        {"mediation, closed early", false, AdsIDS::MaxRewardedAdID, true, 0},
        {"direct, watched", true, AdsIDS::admobRewardedAdID, false, 1},
        {"direct, closed early", true, AdsIDS::admobRewardedAdID, true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Start({}, [&c](MaxAdManager& m) { m.admobRewardedPriorty = c.direct_first; });
        Warm();
        once = twice = 0;
        Subscribe();
        Facade().ShowRewardedAd();
        Frames(3);
        ASSERT_EQ(FullScreen(), c.unit);
        if (c.closed_early) {
            Run(1.0);
            wp::AdService& service =
                c.direct_first ? static_cast<wp::AdService&>(wp::DirectAdNetwork::current())
                               : wp::MediationService::current();
            service.close(c.unit);
        }
        Run(12.0);  // past its 10 s
        EXPECT_EQ(FullScreen(), "");
        EXPECT_EQ(once, c.done);
        EXPECT_EQ(twice, 2 * c.done);
    }
}

TEST_F(RewardedAd, DirectFirstWithNothingLoadedThereShowsTheMediationVideo) {
    Start(R"({"direct": {"rewarded": {"fill_rate": 0}}})",
          [](MaxAdManager& m) { m.admobRewardedPriorty = true; });
    Warm();
    Subscribe();
    ASSERT_FALSE(Admob().IsRewardedLoaded());
    Facade().ShowRewardedAd();
    Frames(3);
    EXPECT_EQ(FullScreen(), AdsIDS::MaxRewardedAdID);
    EXPECT_TRUE(log.contains("Direct rewarded ad not loaded: showing the mediation rewarded ad"));
    Run(15.0);
    EXPECT_EQ(once, 1);
}

// The direct network then asks for a new video on each call: only the newest request's
// video could be shown.
TEST_F(RewardedAd, NothingReadyAnywhereAsksTheDirectNetworkAgainAndCompletesNothing) {
    Start(
        R"({"mediation": {"rewarded": {"fill_rate": 0}}, "direct": {"rewarded": {"fill_rate": 0}}})");
    Warm();
    Subscribe();
    ASSERT_TRUE(Admob().rewardedAd);
    const int request = Admob().rewardedAd->request;
    const char* const failed = "HandleRewardedAdFailedToLoad event received with message: ";
    ASSERT_EQ(Count(failed), 1);
    Facade().ShowRewardedAd();
    Facade().ShowRewardedAd();
    EXPECT_EQ(Count("Rewarded Ad not ready"), 2);
    EXPECT_EQ(Admob().rewardedAd->request, request + 2);
    EXPECT_TRUE(Facade().isShowingAd);
    Run(10.0);
    EXPECT_GE(Count(failed), 2);
    EXPECT_EQ(FullScreen(), "");
    EXPECT_EQ(once, 0);
}

}  // namespace
