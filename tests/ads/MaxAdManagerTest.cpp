// The ad facade as the rest of the game sees it: one surviving instance, the busy flag,
// and the rewarded-done event fed by the direct network's reward notification.
#include <gtest/gtest.h>

#include "ads/AdmobManager.h"
#include "ads/MaxAdManager.h"
#include "platform/engine/engine.h"
#include "platform/store/debug_log.h"
#include "scenes/GameScenes.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;

class AdFacade : public ::testing::Test {
protected:
    AdFacade() {
        engine.add_scene("Boot", GameScenes::CreateStartUpSurvivors);
        engine.add_scene("Other", [](wp::Scene&) {});
        engine.load_scene("Boot");
        engine.run_frame(kFrame);
    }
    wp::Engine engine;
    wp::LogCapture log;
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
        facade.ResetAdShowVar();
        (facade.*c.op)();
        EXPECT_EQ(facade.isShowingAd, c.sets_busy);
    }
    facade.ResetAdShowVar();
    EXPECT_FALSE(facade.isShowingAd);
}

TEST_F(AdFacade, DirectNetworkRewardsRaiseRewardedAdDoneForEverySubscription) {
    int runs = 0;
    MaxAdManager::RewardedAdDoneEvent.add(&runs, [&runs] { ++runs; });
    MaxAdManager::RewardedAdDoneEvent.add(&runs, [&runs] { ++runs; });
    AdmobManager::OnRewardedAdCompletedEvent.raise();
    EXPECT_EQ(runs, 2);
    MaxAdManager::RewardedAdDoneEvent.remove(&runs);
    AdmobManager::OnRewardedAdCompletedEvent.raise();
    EXPECT_EQ(runs, 3);
}

TEST_F(AdFacade, TheFacadeLeavesTheDirectNetworksEventWhenDestroyed) {
    EXPECT_EQ(AdmobManager::OnRewardedAdCompletedEvent.count(), 1);
    engine.destroy(MaxAdManager::Instance.get());
    engine.run_frame(kFrame);
    EXPECT_EQ(AdmobManager::OnRewardedAdCompletedEvent.count(), 0);
}

}  // namespace
