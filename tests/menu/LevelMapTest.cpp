// The level map: which levels are playable for a stored "CompleteLevels", and choosing one.
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>

#include "menu/LevelUnlocker.h"
#include "platform/store/prefs.h"
#include "platform/ui/text_widget.h"
#include "support/MenuScene.h"

namespace {

class LevelMap : public MenuScene {
protected:
    void OpenMap(std::optional<int> complete, int campaign = 0) {
        before_first_frame = [complete, campaign] {
            if (complete) wp::Prefs::set_int("CompleteLevels", *complete);
            wp::Prefs::set_int("CampaignComplete", campaign);
        };
        run.reset();  // one engine at a time; the data folder and its settings stay
        OpenMenu();
        menu().levelselectionopen();
    }
    LevelUnlocker& map() { return *LevelUnlocker::instance; }
    int Levels() { return static_cast<int>(map().LevelBtn.size()); }
    bool Playable(int i) { return map().LevelBtn[static_cast<size_t>(i)]->interactable(); }
};

TEST_F(LevelMap, OneButtonPerShippedLevelOverCharacterSelection) {
    OpenMap(std::nullopt);
    EXPECT_EQ(Levels(), 5);
    EXPECT_TRUE(Shown("LevelSelection"));
    EXPECT_TRUE(Shown("LevelBackButton"));
    EXPECT_FALSE(Shown("CharacterSelection"));
    EXPECT_FALSE(Shown("LevelPlayButton"));  // until a level is chosen
    ASSERT_TRUE(Click("LevelBackButton"));
    EXPECT_FALSE(Shown("LevelSelection"));
    EXPECT_TRUE(Shown("CharacterSelection"));
    EXPECT_TRUE(log.contains("level selction closed"));
}

// Levels before "CompleteLevels" are won, and every level once the campaign is complete. A
// store from before the ending holds a value past the last level: it is brought back to
// the last level, with the campaign complete.
TEST_F(LevelMap, PlayableAndWonLevelsFollowTheStoredProgress) {
    struct Case {
        std::optional<int> complete;
        int campaign = 0;
        int playable = 0;  // levels 0 .. playable-1 are playable
        int won = 0;  // levels 0 .. won-1 are won
        int stored = 0;  // "CompleteLevels" afterwards
    };
    const Case cases[] = {
        {std::nullopt, 0, 1, 0, 0},
        {0, 0, 1, 0, 0},
        {2, 0, 3, 2, 2},
        {4, 0, 5, 4, 4},
        {4, 1, 5, 5, 4},
        {5, 0, 5, 5, 4},
        {9, 0, 5, 5, 4},
        {-3, 0, 1, 0, -3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.complete ? std::to_string(*c.complete) : "absent") + " campaign " +
                     std::to_string(c.campaign));
        OpenMap(c.complete, c.campaign);
        for (int i = 0; i < Levels(); ++i) {
            const std::string n = std::to_string(i + 1);
            const bool playable = i < c.playable;
            EXPECT_EQ(Playable(i), playable) << "level " << n;
            EXPECT_EQ(Shown("LevelOpen" + n), playable) << "level " << n;
            EXPECT_EQ(Shown("LevelLocked" + n), !playable) << "level " << n;
            EXPECT_EQ(Shown("LevelWon" + n), i < c.won) << "level " << n;
        }
        EXPECT_EQ(wp::Prefs::get_int("CompleteLevels"), c.stored);
        EXPECT_EQ(wp::Prefs::get_int("CampaignComplete"), c.won == 5 ? 1 : 0);
        EXPECT_EQ(log.contains_error("CompleteLevels -3 is below 0; level 1 stays playable"),
                  c.complete == -3);
        log.clear();
    }
}

// The names come from the level files (each has one), so five distinct names stand under
// the five numbers.
TEST_F(LevelMap, EveryLevelShowsItsNumberAndName) {
    OpenMap(std::nullopt);
    std::set<std::string> names;
    for (int i = 0; i < Levels(); ++i) {
        const std::string n = std::to_string(i + 1);
        EXPECT_EQ(map().LevelBtn[static_cast<size_t>(i)]->label, "Level " + n);
        ASSERT_TRUE(Shown("LevelName" + n));
        const std::string name = Find("LevelName" + n)->get_component<wp::TextWidget>()->text();
        EXPECT_FALSE(name.empty()) << n;
        EXPECT_NE(name, "Level " + n);  // not the stand-in of a file without a name
        names.insert(name);
    }
    EXPECT_EQ(names.size(), 5u);
}

TEST_F(LevelMap, ChoosingALevelStoresItsIndexAndShowsPlay) {
    OpenMap(2);
    ASSERT_TRUE(Click("LevelButton2"));
    EXPECT_EQ(wp::Prefs::get_int("CurrentLevsls"), 1);
    EXPECT_TRUE(Shown("LevelHover2"));
    EXPECT_TRUE(Shown("LevelPlayButton"));
    ASSERT_TRUE(Click("LevelButton3"));
    EXPECT_FALSE(Shown("LevelHover2"));
    EXPECT_TRUE(Shown("LevelHover3"));
    EXPECT_EQ(wp::Prefs::get_int("CurrentLevsls"), 2);
    EXPECT_FALSE(Click("LevelButton4"));  // locked
    EXPECT_EQ(wp::Prefs::get_int("CurrentLevsls"), 2);

    ASSERT_TRUE(Click("LevelPlayButton"));
    Frames(3);
    EXPECT_EQ(engine().active_scene()->name(), "GamePlay");
    EXPECT_TRUE(log.contains("CurrentLevsls_ GP2"));
}

}  // namespace
