// The gameplay manager in the real play scene: the in-play ad timer, thirst, the eating and
// drinking progress, the revive and continue offers and the coin payments.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <utility>
#include <vector>

#include "ads/AdmobManager.h"
#include "ads/MaxAdManager.h"
#include "core/PlayerDataController.h"
#include "gameplay/GpRewardHandler.h"
#include "platform/engine/engine.h"
#include "platform/input/player_input.h"
#include "platform/ui/button_widget.h"
#include "platform/ui/image_widget.h"
#include "platform/ui/text_widget.h"
#include "platform/ui/ui_layout.h"
#include "platform/ui/ui_screen.h"
#include "support/FaultLines.h"
#include "support/HudScene.h"
#include "support/PlayScene.h"

namespace {

class Gameplay : public PlayScene {
protected:
    bool DialogOpen() { return hud().adDialog->active_self(); }
};

// The timers need no world: they run over the HUD alone.
class HudTimers : public HudScene {
protected:
    bool DialogOpen() { return hud().adDialog->active_self(); }
};

TEST_F(HudTimers, AdDialogOpensEveryEightyOneSecondsWithItsCloseButtonHidden) {
    Open();
    EXPECT_TRUE(log.contains("gamplay manager"));
    EXPECT_TRUE(log.contains("player manager"));
    Run(80.9);
    EXPECT_FALSE(DialogOpen());
    Run(0.2);
    EXPECT_TRUE(DialogOpen());
    EXPECT_FALSE(hud().CLOSE->active_self());
    EXPECT_EQ(wp::Engine::current().time_scale(), 0.0f);  // play stops under it
    EXPECT_EQ(log.count("in game ad called"), 1);
    // Play, and with it the timer, runs again when the dialog is closed.
    for (int opened = 2; opened <= 3; ++opened) {
        hud().adDialog->set_active(false);
        Run(80.9);
        EXPECT_FALSE(DialogOpen());
        Run(0.2);
        EXPECT_EQ(log.count("in game ad called"), opened);
    }
    EXPECT_EQ(GameplayManger::adTime, 80);
}

TEST_F(HudTimers, AdIntervalSettingsOfZeroOrLessOpenTheDialogEveryCountedSecond) {
    for (const char* setting : {"0", "-5"}) {
        SCOPED_TRACE(setting);
        log.clear();
        before_first_frame = [setting] { MaxAdManager::Instance->_gamePlayAdTimeString = setting; };
        Open();
        // Each counted second opens the dialog, which stops play until it is closed.
        for (int opened = 1; opened <= 5; ++opened) {
            Run(1.05);
            EXPECT_TRUE(DialogOpen());
            hud().adDialog->set_active(false);
        }
        EXPECT_EQ(log.count("in game ad called"), 5);
        engine.reset();
    }
}

TEST_F(HudTimers, AnAdIntervalThatIsNotAWholeNumberStopsTheTimerButNotThePlay) {
    before_first_frame = [] { MaxAdManager::Instance->_gamePlayAdTimeString = "80.5"; };
    Open();
    EXPECT_TRUE(log.has_error_containing("'80.5' is not a whole number"));
    EXPECT_EQ(GameplayManger::adTime, 60);  // kept
    const float thirst = hud().thirstFill->fill_amount();
    Run(100);
    EXPECT_EQ(log.count("in game ad called"), 0);
    EXPECT_LT(hud().thirstFill->fill_amount(), thirst);  // thirst still drains
}

TEST_F(Gameplay, RetryKeepsTheAdCountButHomeStartsItAgain) {
    Open();
    Run(50.05);
    EXPECT_EQ(GameplayManger::tTime, 50);
    hud().Retry();
    Frames(2);
    HoldWavesBack();  // in the reloaded scene too
    Run(30.9);
    EXPECT_EQ(log.count("in game ad called"), 0);
    Run(0.2);
    EXPECT_EQ(log.count("in game ad called"), 1);

    hud().Home();
    EXPECT_EQ(GameplayManger::tTime, 0);
}

TEST_F(HudTimers, ThirstDrainsAHundredthEveryOnePointEightSecondsAndWarnsWhenEmpty) {
    // No ad dialog stops play on the way.
    before_first_frame = [] { MaxAdManager::Instance->_gamePlayAdTimeString = "100000"; };
    Open();
    Run(1.85);
    EXPECT_NEAR(hud().thirstFill->fill_amount(), 0.99f, 1e-5f);
    // A full bar empties in exactly 100 steps.
    Run(1.8 * 98);  // 99 steps so far
    EXPECT_FALSE(hud().waterPannel->active_self());
    Run(1.8);
    EXPECT_EQ(hud().thirstFill->fill_amount(), 0.0f);
    EXPECT_TRUE(hud().waterPannel->active_self());
    hud().thirstFill->set_fill_amount(0.005f);
    Run(1.8);
    EXPECT_EQ(hud().thirstFill->fill_amount(), 0.0f);
    EXPECT_TRUE(hud().waterPannel->active_self());
    EXPECT_TRUE(log.contains("water become too low"));
    // A second thirst run drains twice as fast.
    hud().thirstFill->set_fill_amount(1);
    hud().waterPannel->set_active(false);
    hud().HealthBar();
    Run(1.8 * 10);
    EXPECT_NEAR(hud().thirstFill->fill_amount(), 0.8f, 0.011f);
}

TEST_F(Gameplay, ADrinkFromEmptyLastsTheRingsFillTimeAndDrainGoesOn) {
    Open();
    hud().thirstFill->set_fill_amount(0);
    hud().fillIcon->set_fill_amount(0);
    hud().water->game_object()->set_active(true);
    ASSERT_TRUE(hud().water->click());
    EXPECT_TRUE(hud().watercooldown);
    Run(29.0);
    EXPECT_TRUE(hud().watercooldown);
    Run(0.2);
    EXPECT_FALSE(hud().watercooldown);
    EXPECT_TRUE(log.contains("reset drinking"));
    EXPECT_EQ(hud().fillIcon->fill_amount(), 0.0f);
    EXPECT_FALSE(hud().water->game_object()->active_self());
    EXPECT_NEAR(hud().thirstFill->fill_amount(), 0.805f, 0.011f);
}

TEST_F(Gameplay, ADrinkEndsWhenTheBarReachesItsMark) {
    Open();
    hud().thirstFill->set_fill_amount(0.9f);
    hud().fillIcon->set_fill_amount(0);
    hud().Drink();
    const double started = now();
    while (hud().watercooldown && now() - started < 10) Frames(1);
    EXPECT_GT(now() - started, 2.0);
    EXPECT_LT(now() - started, 2.6);
}

TEST_F(Gameplay, EatingWithNothingToEatRefillsTheRingAndTheHealthBarKeepsRising) {
    Open();
    controller().damage(80);
    hud().coolingDown = true;
    Run(29.3);
    EXPECT_GT(hud().eatfillicon->fill_amount(), 0.95f);
    Run(0.2);
    EXPECT_LT(hud().eatfillicon->fill_amount(), 0.05f);  // emptied, eating goes on
    EXPECT_TRUE(hud().coolingDown);
    Run(10);
    EXPECT_EQ(hud().healthfill->fill_amount(), 1.0f);
}

TEST_F(Gameplay, ReviveAndContinueRestoreTheCharacter) {
    Open();
    hud().PlayerHealth();
    EXPECT_EQ(wp::Engine::current().time_scale(), 0.0f);
    EXPECT_TRUE(hud().reveivePannel->active_self());
    controller().damage(150);
    ASSERT_TRUE(controller().is_dead());
    hud().healthfill->set_fill_amount(0.1f);

    hud().RewardForHealth();
    EXPECT_EQ(GpRewardHandler::RewardType, GpRewardHandler::RewardAdType::Rewarad_playerHealth);
    EXPECT_TRUE(MaxAdManager::Instance->isShowingAd);
    EXPECT_EQ(wp::Engine::current().time_scale(), 1.0f);
    EXPECT_FALSE(hud().reveivePannel->active_self());
    EXPECT_FALSE(controller().is_dead());
    EXPECT_EQ(hud().healthfill->fill_amount(), 1.0f);
    EXPECT_TRUE(log.contains("contiune game123"));
    // The reward dispatcher calls it once more when the video completes.
    PlayerManager::Instance->Continuegame();
    EXPECT_EQ(controller().health(), controller().max_health);
    EXPECT_EQ(hud().healthfill->fill_amount(), 1.0f);
}

// A save from another build or a damaged one may name a character the scene does not have:
// play goes on with the first character and one line says why.
TEST_F(Gameplay, ASavedCharacterOutsideTheSlotsFallsBackToTheFirstSlot) {
    const struct {
        int saved;
        const char* character;
        int errors;
    } cases[] = {
        {3, "Brown Bear", 0}, {5, "Grey Wolf", 1}, {99, "Grey Wolf", 1}, {-1, "Grey Wolf", 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.saved);
        log.clear();
        before_first_frame = [&c] {
            PlayerDataController::Instance->playerData.CurrentSelectedPlayer = c.saved;
        };
        Open();
        ASSERT_TRUE(PlayerManager::Instance->CurrentPlayer);
        EXPECT_NE(player().name().find(c.character), std::string::npos) << player().name();
        EXPECT_EQ(log.count("player from"), 1);
        // + the icon kind's line, "wolf", and the tutorial's "Tutroials inactive"
        EXPECT_EQ(testing_support::FaultLines(log), c.errors + 2);
        EXPECT_EQ(log.has_error_containing("CurrentSelectedPlayer " + std::to_string(c.saved)),
                  c.errors > 0);
        run.reset();
    }
}

TEST_F(Gameplay, TheContinueOfferFollowsDeathAfterFourSecondsOfGameTime) {
    Open();
    controller().damage(1000);
    Run(3.9);
    EXPECT_FALSE(hud().ContinuePanel->active_self());
    Run(0.2);
    EXPECT_TRUE(hud().ContinuePanel->active_self());
    hud().GameFail();
    EXPECT_FALSE(hud().ContinuePanel->active_self());
    EXPECT_TRUE(hud().FailPanel->active_self());
}

TEST_F(Gameplay, PauseStopsGameTimeAndResumeRestartsIt) {
    Open();
    hud().GamePause();
    EXPECT_TRUE(hud().PausePanel->active_self());
    const double frozen = now();
    Frames(60);
    EXPECT_EQ(now(), frozen);
    hud().Resume();
    EXPECT_FALSE(hud().PausePanel->active_self());
    Frames(60);
    EXPECT_GT(now(), frozen + 0.9);
}

TEST_F(Gameplay, CoinsAreSavedAndMenuPaymentsNeedAMenuManager) {
    Open();
    const int start = PlayerDataController::Instance->playerData.PlayerGold;
    hud().AddCoin(50);
    EXPECT_EQ(PlayerDataController::Instance->playerData.PlayerGold, start + 50);
    // Opened straight in play: no menu manager was ever created, so these pay nothing.
    hud().missionpassed();
    hud().Rewarded_Done();
    EXPECT_EQ(PlayerDataController::Instance->playerData.PlayerGold, start + 50);
    EXPECT_FALSE(hud().watchVideo->interactable());
    EXPECT_NE(hud().wincoin->text(), "YOU GOT 200 COINS");
}

TEST_F(Gameplay, CoinsWonOnACountNearTheLargestIntStopThere) {
    Open();
    PlayerDataController::Instance->playerData.PlayerGold = INT_MAX - 10;
    hud().AddCoin(50);
    EXPECT_EQ(PlayerDataController::Instance->playerData.PlayerGold, INT_MAX);
    EXPECT_EQ(Saved().PlayerGold, INT_MAX);
}

TEST_F(Gameplay, TheClosedMenusManagerPaysInPlay) {
    Open("MainMenu");
    engine().load_scene("GamePlay");
    Frames(2);
    const int start = PlayerDataController::Instance->playerData.PlayerGold;
    hud().missionpassed();
    hud().Rewarded_Done();
    EXPECT_EQ(PlayerDataController::Instance->playerData.PlayerGold, start + 300);
    EXPECT_EQ(hud().wincoin->text(), "YOU GOT 200 COINS");
    EXPECT_EQ(log.count("double reward"), 1);
    // A double-reward press asks for the video; the payment waits for its completion.
    hud().DoubleReward();
    EXPECT_EQ(GpRewardHandler::RewardType, GpRewardHandler::RewardAdType::Reward_MissionPassed);
    EXPECT_EQ(PlayerDataController::Instance->playerData.PlayerGold, start + 300);
}

// The double reward is paid when its video completes, once: a second completion (a video
// of another offer, or a network reporting twice) pays nothing more.
TEST_F(Gameplay, TheDoubleRewardPaysOnceWhenItsVideoCompletes) {
    Open("MainMenu");
    engine().load_scene("GamePlay");
    Frames(2);
    const int start = PlayerDataController::Instance->playerData.PlayerGold;
    hud().winpannel->set_active(true);
    ASSERT_TRUE(hud().watchVideo->click());
    EXPECT_EQ(PlayerDataController::Instance->playerData.PlayerGold, start);
    AdmobManager::OnRewardedAdCompletedEvent.raise();
    EXPECT_EQ(PlayerDataController::Instance->playerData.PlayerGold, start + 200);
    EXPECT_EQ(hud().wincoin->text(), "YOU GOT 200 COINS");
    EXPECT_FALSE(hud().watchVideo->interactable());
    AdmobManager::OnRewardedAdCompletedEvent.raise();
    hud().Rewarded_Done();
    EXPECT_EQ(PlayerDataController::Instance->playerData.PlayerGold, start + 200);
}

// The windowed front end draws a widget only where its layout puts it.
TEST_F(Gameplay, EveryWidgetOfTheHudHasAPlaceOnTheScreen) {
    Open();
    const wp::Scene& scene = *engine().active_scene();
    const wp::GameObject& canvas = *scene.find_object("Canvas");
    std::vector<const wp::Component*> widgets;
    for (auto* w : canvas.get_components_in_children<wp::ImageWidget>(true)) widgets.push_back(w);
    for (auto* w : canvas.get_components_in_children<wp::TextWidget>(true)) widgets.push_back(w);
    for (auto* w : canvas.get_components_in_children<wp::ButtonWidget>(true)) widgets.push_back(w);
    for (const wp::Component* w : widgets)
        EXPECT_NE(w->get_component<wp::UiLayout>(), nullptr) << w->game_object()->name();
    for (const char* icon : {"SprintIcon", "JumpIcon"}) {
        wp::GameObject* o = scene.find_object(icon);
        ASSERT_NE(o, nullptr) << icon;
        EXPECT_FALSE(o->get_component<wp::ImageWidget>()->sprite().empty()) << icon;
    }
}

// The play buttons (the eat and drink ones included, which come and go) each sit whole on
// the screen and apart from one another: a press lands on the button the player sees.
TEST_F(Gameplay, ThePlayButtonsSitApartOnTheScreen) {
    Open();
    const wp::UiScreen screen(1280, 720);
    const wp::UiRect area = screen.area();
    std::vector<std::pair<std::string, wp::UiRect>> buttons;
    for (const auto& child : engine().active_scene()->find_object("Canvas")->children()) {
        if (child->get_component<wp::ButtonWidget>() == nullptr) continue;
        const wp::UiRect r = screen.rect_of(*child->get_component<wp::UiLayout>());
        EXPECT_TRUE(area.contains(r.min) && area.contains(r.max)) << child->name();
        buttons.emplace_back(child->name(), r);
    }
    ASSERT_GE(buttons.size(), 9u);
    for (size_t i = 0; i < buttons.size(); ++i)
        for (size_t j = i + 1; j < buttons.size(); ++j) {
            const wp::UiRect& a = buttons[i].second;
            const wp::UiRect& b = buttons[j].second;
            const bool apart = a.max.x <= b.min.x || b.max.x <= a.min.x || a.max.y <= b.min.y ||
                               b.max.y <= a.min.y;
            EXPECT_TRUE(apart) << buttons[i].first << " overlaps " << buttons[j].first;
        }
}

// The sprint button switches the character between walking and sprinting; the stick and
// turning it was given stay as they are.
TEST_F(Gameplay, TheSprintButtonSwitchesTheCharactersSprint) {
    Open();
    // The front ends set the character's input before every frame, as here: the switch
    // outlasts them, and holding Shift still sprints while it is off.
    wp::PlayerInput input;
    input.key_down("W");
    const auto speed_after = [&](double seconds) {
        for (double t = 0; t < seconds; t += kFrame) {
            input.apply(engine(), static_cast<float>(kFrame));
            Frames(1);
        }
        return controller().speed();
    };
    EXPECT_NEAR(speed_after(1), controller().walk_speed, 0.01f);
    input.press("SprintButton");
    EXPECT_NEAR(speed_after(1), controller().sprint_speed, 0.01f);
    EXPECT_TRUE(controller().sprint_switch());
    input.press("SprintButton");
    EXPECT_NEAR(speed_after(1), controller().walk_speed, 0.01f);
    input.key_down("Shift");
    EXPECT_NEAR(speed_after(1), controller().sprint_speed, 0.01f);
}

}  // namespace
