// The win panel's Next and Replay in the real play scene: the progress rule on the stored
// "CurrentLevsls" and "CompleteLevels", and the level the next GamePlay scene plays.
#include <gtest/gtest.h>

#include <string>

#include "missions/GameLevelCallHandler.h"
#include "platform/engine/engine.h"
#include "platform/store/prefs.h"
#include "platform/ui/button_widget.h"
#include "platform/ui/text_widget.h"
#include "support/PlayScene.h"
#include "support/ShownButton.h"

namespace {

class WinPanel : public PlayScene {
protected:
    // Opens the play scene with this progress stored and the level won.
    void OpenWon(int current, int complete) {
        before_first_frame = [current, complete] {
            wp::Prefs::set_int("CurrentLevsls", current);
            wp::Prefs::set_int("CompleteLevels", complete);
            wp::Prefs::set_int("CampaignComplete", 0);
        };
        Open();
        hud().winpannel->set_active(true);
        Frames(1);
        ASSERT_EQ(wp::Engine::current().time_scale(), 0.0f);
    }
    void Press(const char* name) {
        ASSERT_TRUE(testing_support::ClickShown(engine(), name)) << name;
        Frames(2);  // the loader's scene change
    }
    int Played() { return GameLevelCallHandler::instance->selectedLevel; }
    bool Shown(const std::string& name) {
        wp::GameObject* o = engine().active_scene()->find_object(name);
        return o != nullptr && o->active_in_hierarchy();
    }
    std::string Text(const char* name) {
        return engine().active_scene()->find_object(name)->get_component<wp::TextWidget>()->text();
    }
    std::string Label(const char* name) {
        return engine().active_scene()->find_object(name)->get_component<wp::ButtonWidget>()->label;
    }
    int ProgressLines() {
        int n = 0;
        for (const wp::LogLine& line : log.lines())
            if (line.text.starts_with("CompleteLevels1")) ++n;
        return n;
    }
};

TEST_F(WinPanel, NextPlaysTheNextLevelOnlyAfterTheNewestOne) {
    const struct {
        int current, complete;
        const char* line;
        int played;
        int stored;  // "CompleteLevels" afterwards
    } cases[] = {
        {0, 0, "CompleteLevels11", 1, 1},
        {2, 2, "CompleteLevels13", 3, 3},
        {3, 3, "CompleteLevels14", 4, 4},  // the next one is the last level
        // Below 0 the map opens level 1 alone; winning it must open level 2.
        {0, -3, "CompleteLevels11", 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.current) + "/" + std::to_string(c.complete));
        log.clear();
        OpenWon(c.current, c.complete);
        EXPECT_EQ(Text("WinPanelTitle"), "MISSION PASSED");
        EXPECT_EQ(Label("WinNextButton"), "Next");
        EXPECT_FALSE(Shown("WinCampaignLine"));
        Press("WinNextButton");
        EXPECT_EQ(wp::Prefs::get_int("CurrentLevsls"), c.current + 1);
        EXPECT_EQ(wp::Prefs::get_int("CompleteLevels"), c.stored);
        EXPECT_EQ(ProgressLines(), 1);
        EXPECT_TRUE(log.contains(c.line));
        EXPECT_EQ(engine().active_scene()->name(), "GamePlay");
        EXPECT_EQ(Played(), c.played);
        EXPECT_TRUE(
            GameLevelCallHandler::instance->level[static_cast<size_t>(c.played)]->active_self());
        EXPECT_EQ(wp::Engine::current().time_scale(), 1.0f);  // the next level opens running
        run.reset();
    }
}

// After an earlier level, and after the last one, Next says it leads to the level map and
// does: the main menu opens on the map. The keys stay within the five levels; the last win
// completes the campaign, and the map shows every level won.
TEST_F(WinPanel, NextLeadsToTheLevelMapAfterAnEarlierLevelAndAfterTheLast) {
    const struct {
        int current, complete;
        bool ending;
        int stored_current, stored_complete;
        const char* won;  // the won marks on the map, level by level
    } cases[] = {
        {1, 2, false, 1, 2, "11000"},
        {4, 4, true, 4, 4, "11111"},
        {2, 4, false, 2, 4, "11110"},
        // A store from before the ending, one past the last level and more.
        {5, 5, true, 4, 4, "11111"},
        {9, 9, true, 4, 4, "11111"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.current) + "/" + std::to_string(c.complete));
        log.clear();
        OpenWon(c.current, c.complete);
        EXPECT_EQ(Text("WinPanelTitle"), c.ending ? "CAMPAIGN COMPLETE" : "MISSION PASSED");
        EXPECT_EQ(Shown("WinCampaignLine"), c.ending);
        EXPECT_EQ(Label("WinNextButton"), "Level map");
        Press("WinNextButton");
        Frames(2);
        EXPECT_EQ(ProgressLines(), 0);
        EXPECT_EQ(log.contains("campaign complete"), c.ending);
        EXPECT_EQ(wp::Prefs::get_int("CurrentLevsls"), c.stored_current);
        EXPECT_EQ(wp::Prefs::get_int("CompleteLevels"), c.stored_complete);
        EXPECT_EQ(wp::Prefs::get_int("CampaignComplete"), c.ending ? 1 : 0);
        ASSERT_EQ(engine().active_scene()->name(), "MainMenu");
        EXPECT_TRUE(Shown("LevelSelection"));
        EXPECT_TRUE(Shown("LevelBackButton"));
        std::string won;
        for (int n = 1; n <= 5; ++n) won += Shown("LevelWon" + std::to_string(n)) ? '1' : '0';
        EXPECT_EQ(won, c.won);
        EXPECT_EQ(wp::Engine::current().time_scale(), 1.0f);
        run.reset();
    }
}

TEST_F(WinPanel, ReplayPlaysTheSameLevelAgainAndStoresNothing) {
    OpenWon(2, 3);
    Press("WinReplayButton");
    EXPECT_TRUE(log.contains("restart"));
    EXPECT_EQ(wp::Prefs::get_int("CurrentLevsls"), 2);
    EXPECT_EQ(wp::Prefs::get_int("CompleteLevels"), 3);
    EXPECT_EQ(Played(), 2);
    EXPECT_EQ(wp::Engine::current().time_scale(), 1.0f);
}

}  // namespace
