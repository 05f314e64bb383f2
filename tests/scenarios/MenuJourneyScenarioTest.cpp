// The whole loop as a player goes through it, headless with a fixed seed, every press a
// click on a shown button: the main menu, character selection, the level map, level 1 won
// by fighting and eating, the win panel's Next into level 2, and home again, where the
// daily reward waits and opens by itself.
#include <gtest/gtest.h>

#include "core/PlayerDataController.h"
#include "missions/GameLevelCallHandler.h"
#include "platform/store/prefs.h"
#include "platform/ui/ui_screen.h"
#include "support/SurvivorPlay.h"

namespace {

class MenuJourney : public Survivor {
protected:
    MenuJourney() { tutorial_done = false; }  // a new install
    int Gold() { return PlayerDataController::Instance->playerData.PlayerGold; }
    std::string Scene() { return engine().active_scene()->name(); }
    // Presses the button once it is shown, within `limit` seconds.
    bool PressWhenShown(const char* name, double limit = 2) {
        return RunUntil([&] { return ShownButton(name) != nullptr; }, limit) && Press(name);
    }
};

TEST_F(MenuJourney, MenuToLevelOneWinNextToLevelTwoAndHome) {
    Open("MainMenu", 3);
    ASSERT_TRUE(PressWhenShown("PlayButton"));
    ASSERT_TRUE(PressWhenShown("SelectButton"));  // the equipped wolf; opens the level map
    ASSERT_TRUE(PressWhenShown("LevelButton1"));
    EXPECT_FALSE(Press("LevelButton2"));  // locked on a new install
    ASSERT_TRUE(PressWhenShown("LevelPlayButton"));
    ASSERT_TRUE(RunUntil([&] { return Scene() == "GamePlay"; }, 2));
    ASSERT_EQ(GameLevelCallHandler::instance->selectedLevel, 0);

    // The first play: the tutorial is skipped, then the level is fought to its win.
    ASSERT_TRUE(PressWhenShown("TutorialSkipButton", 5)) << "no tutorial to skip";
    ASSERT_TRUE(RunUntil(
        [&] {
            PlayerFrame();
            return hud().winpannel->active_self() || controller().is_dead();
        },
        600))
        << "neither won nor lost";
    ASSERT_TRUE(hud().winpannel->active_self()) << "lost; lowest health " << lowest;
    const int gold = Gold();
    ASSERT_TRUE(PressWhenShown("WinNextButton"));
    EXPECT_EQ(Gold(), gold + 100);
    EXPECT_EQ(wp::Prefs::get_int("CompleteLevels"), 1);
    EXPECT_EQ(wp::Prefs::get_int("CurrentLevsls"), 1);
    EXPECT_EQ(Saved().PlayerGold, gold + 100);

    const GameLevelCallHandler* won = GameLevelCallHandler::instance.get();
    ASSERT_TRUE(RunUntil(
        [&] {
            return GameLevelCallHandler::instance.alive() &&
                   GameLevelCallHandler::instance.get() != won;
        },
        2));
    EXPECT_EQ(GameLevelCallHandler::instance->selectedLevel, 1);

    // Level 2 opens with its cut scene, which a first viewing cannot skip: the pause button
    // stands under it, out of a player's reach, until the flight ends.
    EXPECT_FALSE(wp::press_button(engine(), "PauseButton"));
    bool paused = false;
    ASSERT_TRUE(RunUntil(
        [&] {
            paused = paused || wp::press_button(engine(), "PauseButton");
            return paused;
        },
        30));
    // Home from the pause panel: the menu opens with the daily reward offered, and since
    // play has run, its pop-up opens by itself.
    ASSERT_TRUE(PressWhenShown("PauseHomeButton"));
    ASSERT_TRUE(RunUntil([&] { return Scene() == "MainMenu"; }, 2));
    ASSERT_TRUE(RunUntil([&] { return Shown("DailyRewardPopup"); }, 2));
    EXPECT_TRUE(Shown("Day1Collect"));
    EXPECT_EQ(Text("CoinText"), std::to_string(Gold()));
}

}  // namespace
