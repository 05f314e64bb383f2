// The ad facade as the rest of the game sees it: one surviving instance, the busy flag,
// and the rewarded-done event fed by the direct network's reward notification.
#include <gtest/gtest.h>

#include <string>

#include "ads/AdmobManager.h"
#include "ads/MaxAdManager.h"
#include "platform/engine/engine.h"
#include "platform/store/debug_log.h"
#include "scenes/GameScenes.h"
#include "support/Frame.h"

namespace {

// Drives the ad facade's show operations directly and judges them by what they leave behind: its
// busy flag, the captured log, a scene load and the subscriber count of an event. The constructor
// loads "Boot" and runs one frame, so the shared instance exists before a test body reads it.
// Tables of member pointers put different operations through the same steps, with the flag reset
// before each one. Scenes other than "Boot" are stubs, and the "LuckyWheel" stub counts its loads.
class AdFacade : public ::testing::Test {
protected:
    AdFacade() {
        engine.add_scene("Boot", GameScenes::CreateStartUpSurvivors);
        engine.add_scene("Other", [](wp::Scene&) {});
        engine.add_scene("LuckyWheel", [this](wp::Scene&) { ++wheel_loads; });
        engine.load_scene("Boot");
        engine.run_frame(kFrame);
    }
    wp::Engine engine;
    wp::LogCapture log;
    int wheel_loads = 0;
};

TEST_F(AdFacade, OneInstanceServesEveryScene) {
    MaxAdManager* facade = MaxAdManager::Instance.get();
    ASSERT_NE(facade, nullptr);
    ASSERT_TRUE(facade->admobManager);
    engine.load_scene("Other");
    engine.run_frame(kFrame);
    EXPECT_EQ(MaxAdManager::Instance.get(), facade);
    EXPECT_FALSE(facade->destroyed());
    EXPECT_TRUE(facade->admobManager);
}

// Expects a full-screen request to set the flag even though no ad has been given time to load, so
// busy means asked for, not on screen. Banner and medium rectangle calls must leave it clear.
TEST_F(AdFacade, FullScreenOperationsMarkTheFacadeBusyUntilReset) {
    using Op = void (MaxAdManager::*)();
    const struct {
        const char* name;
        Op op;
        bool sets_busy;
    } cases[] = {
        {"ShowMainMenuInterstitial", &MaxAdManager::ShowMainMenuInterstitial, true},
        {"ShowGamePlayInterstitial", &MaxAdManager::ShowGamePlayInterstitial, true},
        {"ShowRewardedAd", &MaxAdManager::ShowRewardedAd, true},
        {"ShowAppOpen", &MaxAdManager::ShowAppOpen, true},
        {"ShowAdWithGame", &MaxAdManager::ShowAdWithGame, true},
        {"ShowBanner", &MaxAdManager::ShowBanner, false},
        {"MMInvokeBanner", &MaxAdManager::MMInvokeBanner, false},
        {"GPInvokeBanner", &MaxAdManager::GPInvokeBanner, false},
        {"ShowMRec", &MaxAdManager::ShowMRec, false},
        {"HideMRec", &MaxAdManager::HideMRec, false},
    };
    MaxAdManager& facade = *MaxAdManager::Instance;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The flag stays set until it is reset. Without this, ShowAdWithGame's true would carry
        // into the ShowBanner row, which expects false.
        facade.ResetAdShowVar();
        (facade.*c.op)();
        EXPECT_EQ(facade.isShowingAd, c.sets_busy);
    }
    facade.ResetAdShowVar();
    EXPECT_FALSE(facade.isShowingAd);
}

// The master switch turns off everything but rewarded video: the placements it governs
// neither mark the facade busy nor load anything. The mini-game still marks it busy (it
// does so before any test), but its scene is not loaded.
TEST_F(AdFacade, TheMasterSwitchLeavesOnlyRewardedVideo) {
    using Op = void (MaxAdManager::*)();
    const struct {
        const char* name;
        Op op;
        bool busy_when_off;
        bool busy_when_on;
        const char* error_when_on;  // error line written when the switch is clear
    } cases[] = {
        {"ShowMainMenuInterstitial", &MaxAdManager::ShowMainMenuInterstitial, false, true, nullptr},
        {"ShowGamePlayInterstitial", &MaxAdManager::ShowGamePlayInterstitial, false, true, nullptr},
        {"ShowAppOpen", &MaxAdManager::ShowAppOpen, false, true, nullptr},
        {"ShowStarterMrec", &MaxAdManager::ShowStarterMrec, false, false, "big banner"},
        {"ShowAdWithGame", &MaxAdManager::ShowAdWithGame, true, true, nullptr},
        {"ShowRewardedAd", &MaxAdManager::ShowRewardedAd, true, true, nullptr},
    };
    MaxAdManager& facade = *MaxAdManager::Instance;
    // The pass with every ad off comes first, so a wheel load in either pass adds to the same
    // counter and the final total covers both.
    for (const bool all_off : {true, false}) {
        facade.disableAllAds7 = all_off;
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (all_off ? " with every ad off" : " with ads on"));
            facade.ResetAdShowVar();
            // Drops the lines of the previous operation, so the log checks below see just this
            // call's output.
            log.clear();
            (facade.*c.op)();
            EXPECT_EQ(facade.isShowingAd, all_off ? c.busy_when_off : c.busy_when_on);
            // ShowStarterMrec never sets the busy flag, so the log is what tells its two outcomes
            // apart: the entry line appears in both passes, the "big banner" error just when the
            // switch is clear.
            if (c.error_when_on != nullptr) {
                EXPECT_TRUE(log.contains("From Starter MRec function"));
                EXPECT_EQ(log.has_error_containing(c.error_when_on), !all_off);
            }
        }
        // Lets a scene requested by ShowAdWithGame load before the count is read.
        engine.run_frame(kFrame);
    }
    EXPECT_EQ(wheel_loads, 1);  // only with the switch clear
}

TEST_F(AdFacade, DirectNetworkRewardsRaiseRewardedAdDoneForEverySubscription) {
    int runs = 0;
    MaxAdManager::RewardedAdDoneEvent.add(&runs, [&runs] { ++runs; });
    // Same owner key as the line above on purpose: the event keeps both subscriptions instead of
    // replacing the first.
    MaxAdManager::RewardedAdDoneEvent.add(&runs, [&runs] { ++runs; });
    AdmobManager::OnRewardedAdCompletedEvent.raise();
    EXPECT_EQ(runs, 2);
    // Removes one subscription, not all those under the key: the first raise brings runs to 2, the
    // second adds 1 and gives 3.
    MaxAdManager::RewardedAdDoneEvent.remove(&runs);
    AdmobManager::OnRewardedAdCompletedEvent.raise();
    EXPECT_EQ(runs, 3);
}

TEST_F(AdFacade, TheFacadeLeavesTheDirectNetworksEventWhenDestroyed) {
    // The facade's own subscription is the single one here. The count must fall to 0 once it is
    // destroyed, or a later reward would call into a dead object.
    EXPECT_EQ(AdmobManager::OnRewardedAdCompletedEvent.count(), 1);
    engine.destroy(MaxAdManager::Instance.get());
    engine.run_frame(kFrame);
    EXPECT_EQ(AdmobManager::OnRewardedAdCompletedEvent.count(), 0);
}

}  // namespace
