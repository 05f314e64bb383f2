// The reward dispatcher: one completed rewarded video pays the offer that asked for it,
// once, however many dispatchers listen, and a type left from an earlier offer pays nothing
// when an unrelated video completes.
#include <gtest/gtest.h>

#include <string>

#include "ads/MaxAdManager.h"
#include "core/PlayerDataController.h"
#include "gameplay/GpRewardHandler.h"
#include "menu/MmenuManager.h"
#include "support/PlayScene.h"

namespace {

using Type = GpRewardHandler::RewardAdType;

class RewardDispatch : public PlayScene {
protected:
    int Gold() { return PlayerDataController::Instance->playerData.PlayerGold; }
    // A video completes, whoever asked for it.
    static void VideoDone() { MaxAdManager::RewardedAdDoneEvent.raise(); }
    // A dispatcher on a new object of the open scene, or on one that survives scene changes.
    GpRewardHandler* AddDispatcher(const char* name, bool survives = false) {
        wp::GameObject* object = engine().create_object(name);
        if (survives) engine().dont_destroy_on_load(object);
        auto* dispatcher = object->add_component<GpRewardHandler>();
        Frames(1);  // its first run subscribes it
        return dispatcher;
    }
    // The free-coin offer, once the ad services have a video to show (the facade asks for
    // its first some 12 s after start-up, and for the next as one closes): without one the
    // offer only says so.
    void OfferFreeCoins() {
        for (int i = 0; i < 300 && !MaxAdManager::Instance->RewardedAdReady(); ++i) Run(0.1);
        ASSERT_TRUE(MaxAdManager::Instance->RewardedAdReady());
        MmenuManager::Instance->RewardedAd_coin();
        ASSERT_EQ(GpRewardHandler::RewardType, Type::Reward_Coin);
    }
    // The play scene, entered from the menu so that the menu manager pays coins.
    void OpenPlayFromTheMenu() {
        Open("MainMenu");
        engine().load_scene("GamePlay");
        Frames(2);
    }
};

TEST_F(RewardDispatch, FreeCoinsPayOnceAndALaterUnrelatedVideoPaysNothing) {
    Open("MainMenu");
    AddDispatcher("MenuRewards");
    OfferFreeCoins();
    const int start = Gold();
    VideoDone();
    EXPECT_EQ(Gold(), start + 300);
    EXPECT_EQ(GpRewardHandler::RewardType, Type::None);
    // A video that belongs to no offer (or a network that reports twice) pays nothing.
    VideoDone();
    EXPECT_EQ(Gold(), start + 300);
    // The next offer pays again (the first video closed meanwhile, paying nothing).
    OfferFreeCoins();
    VideoDone();
    EXPECT_EQ(Gold(), start + 600);
}

TEST_F(RewardDispatch, TwoSubscribedDispatchersPayOneCompletionOnce) {
    Open("MainMenu");
    const int listening = MaxAdManager::RewardedAdDoneEvent.count();
    GpRewardHandler* menu = AddDispatcher("MenuRewards");
    AddDispatcher("SurvivingRewards", true);
    ASSERT_EQ(MaxAdManager::RewardedAdDoneEvent.count(), listening + 2);
    OfferFreeCoins();
    const int start = Gold();
    VideoDone();
    EXPECT_EQ(Gold(), start + 300);

    // Disabling unsubscribes; enabling again does not subscribe a second time.
    menu->set_enabled(false);
    EXPECT_EQ(MaxAdManager::RewardedAdDoneEvent.count(), listening + 1);
    menu->set_enabled(true);
    Frames(1);
    EXPECT_EQ(MaxAdManager::RewardedAdDoneEvent.count(), listening + 1);

    // In play the surviving dispatcher and the play scene's both listen: the double reward
    // is still paid once.
    // The menu's own dispatchers went with their scene.
    engine().load_scene("GamePlay");
    Frames(2);
    EXPECT_EQ(MaxAdManager::RewardedAdDoneEvent.count(), 2);
    hud().winpannel->set_active(true);
    const int before_win = Gold();
    ASSERT_TRUE(hud().watchVideo->click());
    VideoDone();
    EXPECT_EQ(Gold(), before_win + 200);
    EXPECT_EQ(log.count("double reward"), 2);  // the press and the one payment
}

// Each type against a dead character over its continue offer and a standing win panel, so
// that every reward finds what it needs.
TEST_F(RewardDispatch, EachTypePaysItsOwnRewardAndOtherValuesPayNothing) {
    const struct {
        int type;
        int gold;
        bool revived;
    } cases[] = {{0, 0, false},   {1, 300, false}, {2, 0, true},  {3, 0, true},
                 {4, 200, false}, {5, 0, false},   {-1, 0, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE("type " + std::to_string(c.type));
        OpenPlayFromTheMenu();
        controller().damage(10000);
        hud().GameOver();
        hud().winpannel->set_active(true);
        const int start = Gold();
        GpRewardHandler::RewardType = static_cast<Type>(c.type);
        VideoDone();
        EXPECT_EQ(Gold(), start + c.gold);
        EXPECT_EQ(!controller().is_dead(), c.revived);
        EXPECT_EQ(hud().wincoin->text() == "YOU GOT 200 COINS", c.gold == 200);
        EXPECT_EQ(GpRewardHandler::RewardType, Type::None);
        run.reset();
    }
}

}  // namespace
