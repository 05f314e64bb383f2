// The level map: which levels are playable for a stored "CompleteLevels", and choosing one.
#include <gtest/gtest.h>

#include <optional>

#include "menu/LevelUnlocker.h"
#include "platform/store/prefs.h"
#include "support/MenuScene.h"

namespace {

class LevelMap : public MenuScene {
protected:
    void OpenMap(std::optional<int> complete) {
        before_first_frame = [complete] {
            if (complete) wp::Prefs::set_int("CompleteLevels", *complete);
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

TEST_F(LevelMap, PlayableLevelsFollowCompleteLevels) {
    struct Case {
        std::optional<int> complete;
        int playable = 0;  // levels 0 .. playable-1 are playable
    };
    const Case cases[] = {{std::nullopt, 1}, {0, 1}, {2, 3}, {4, 5}, {5, 5}, {9, 5}, {-3, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.complete ? std::to_string(*c.complete) : "absent");
        OpenMap(c.complete);
        for (int i = 0; i < Levels(); ++i) {
            const std::string n = std::to_string(i + 1);
            const bool playable = i < c.playable;
            EXPECT_EQ(Playable(i), playable) << "level " << n;
            EXPECT_EQ(Shown("LevelOpen" + n), playable) << "level " << n;
            EXPECT_EQ(Shown("LevelLocked" + n), !playable) << "level " << n;
        }
        EXPECT_EQ(log.contains_error("CompleteLevels -3 is below 0; level 1 stays playable"),
                  c.complete == -3);
        log.clear();
    }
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
