// The win panel's Next and Replay in the real play scene: the progress rule on the stored
// "CurrentLevsls" and "CompleteLevels", and the level the next GamePlay scene plays.
#include <gtest/gtest.h>

#include <string>

#include "missions/GameLevelCallHandler.h"
#include "platform/engine/time.h"
#include "platform/store/prefs.h"
#include "platform/ui/button_widget.h"
#include "support/PlayScene.h"

namespace {

class WinPanel : public PlayScene {
protected:
    // Opens the play scene with this progress stored and the level won.
    void OpenWon(int current, int complete) {
        before_first_frame = [current, complete] {
            wp::Prefs::set_int("CurrentLevsls", current);
            wp::Prefs::set_int("CompleteLevels", complete);
        };
        Open();
        hud().winpannel->set_active(true);
        Frames(1);
        ASSERT_EQ(wp::Time::time_scale(), 0.0f);
    }
    void Press(const char* name) {
        wp::GameObject* o = engine().active_scene()->find_object(name);
        ASSERT_NE(o, nullptr) << name;
        ASSERT_TRUE(o->get_component<wp::ButtonWidget>()->click()) << name;
        Frames(2);  // the loader's scene change
    }
    int Played() { return GameLevelCallHandler::instance->selectedLevel; }
    int ProgressLines() {
        int n = 0;
        for (const wp::LogLine& line : log.lines())
            if (line.text.starts_with("CompleteLevels1")) ++n;
        return n;
    }
};

TEST_F(WinPanel, NextAdvancesOnlyAfterTheNewestLevelAndPlaysTheLevelStored) {
    const struct {
        int current, complete;
        const char* line;  // "" when nothing is stored
        int stored_current, stored_complete, played;
    } cases[] = {
        {0, 0, "CompleteLevels11", 1, 1, 1},
        {2, 2, "CompleteLevels13", 3, 3, 3},
        {1, 2, "", 1, 2, 1},  // an earlier level won: the same level again
        // The last of five levels: one past it is stored, the last level is played again.
        {4, 4, "CompleteLevels15", 5, 5, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.current) + "/" + std::to_string(c.complete));
        log.clear();
        OpenWon(c.current, c.complete);
        Press("WinNextButton");
        EXPECT_EQ(wp::Prefs::get_int("CurrentLevsls"), c.stored_current);
        EXPECT_EQ(wp::Prefs::get_int("CompleteLevels"), c.stored_complete);
        EXPECT_EQ(ProgressLines(), *c.line != '\0' ? 1 : 0);
        if (*c.line != '\0') {
            EXPECT_TRUE(log.contains(c.line));
        }
        EXPECT_EQ(engine().active_scene()->name(), "GamePlay");
        EXPECT_EQ(Played(), c.played);
        EXPECT_TRUE(
            GameLevelCallHandler::instance->level[static_cast<size_t>(c.played)]->active_self());
        EXPECT_EQ(wp::Time::time_scale(), 1.0f);  // the next level opens running
        run.reset();
    }
    EXPECT_TRUE(log.contains("level 6 has no level file; playing level 5"));
    EXPECT_TRUE(log.contains("CurrentLevsls 5 has no level; playing level index 4"));
}

TEST_F(WinPanel, ReplayPlaysTheSameLevelAgainAndStoresNothing) {
    OpenWon(2, 3);
    Press("WinReplayButton");
    EXPECT_TRUE(log.contains("restart"));
    EXPECT_EQ(wp::Prefs::get_int("CurrentLevsls"), 2);
    EXPECT_EQ(wp::Prefs::get_int("CompleteLevels"), 3);
    EXPECT_EQ(Played(), 2);
    EXPECT_EQ(wp::Time::time_scale(), 1.0f);
}

}  // namespace
