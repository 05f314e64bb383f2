// From the menu into level 1, won by fighting, then the win panel's Next: the progress is
// stored, the win's coins are paid and the next GamePlay scene plays level 2. Headless with
// a fixed seed; every press is a click on a shown button.
#include <gtest/gtest.h>

#include "core/PlayerDataController.h"
#include "missions/GameLevelCallHandler.h"
#include "platform/engine/engine.h"
#include "platform/store/prefs.h"
#include "support/MissionPlay.h"

namespace {

class WinThenNext : public Fight {
protected:
    // The menu first, so that the menu manager exists to pay the win's coins, as in a run
    // of the game.
    void StartFromTheMenu(uint64_t seed) {
        Open("MainMenu", seed);
        engine().load_scene("GamePlay");
        Step();
        Step();
    }
    int Gold() { return PlayerDataController::Instance->playerData.PlayerGold; }
};

TEST_F(WinThenNext, LevelOneWonAndNextPlaysLevelTwo) {
    StartFromTheMenu(7);
    ASSERT_EQ(GameLevelCallHandler::instance->selectedLevel, 0);
    ASSERT_TRUE(RunUntil(
        [&] {
            PlayerFrame();
            return hud().winpannel->active_self();
        },
        240))
        << "not won; health " << controller().health();
    Step();
    const int gold = Gold();
    ASSERT_TRUE(Press("WinNextButton"));
    EXPECT_EQ(Gold(), gold + 100);
    EXPECT_EQ(wp::Prefs::get_int("CompleteLevels"), 1);
    EXPECT_EQ(wp::Prefs::get_int("CurrentLevsls"), 1);
    EXPECT_EQ(Count("CompleteLevels11"), 1);
    EXPECT_EQ(Count("missionpassed"), 1);

    Step();
    Step();
    ASSERT_EQ(engine().active_scene()->name(), "GamePlay");
    EXPECT_EQ(GameLevelCallHandler::instance->selectedLevel, 1);
    EXPECT_EQ(Count("CurrentLevsls_ GP1"), 1);
    EXPECT_FALSE(hud().winpannel->active_self());
    EXPECT_EQ(wp::Engine::current().time_scale(), 1.0f);
}

}  // namespace
