// The UI dump of a real play scene: every shown widget with its state, the minimap among
// them, and the camera behind the wolf; the same run gives the same text.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/store/prefs.h"
#include "platform/ui/ui_dump.h"
#include "scenes/GameRun.h"
#include "support/TempFolder.h"

namespace {

// A visit after the first unless `first_play`: play starts at once, without the tutorial.
std::string DumpAfter(double seconds, uint64_t seed, bool first_play = false) {
    TempFolder folder;
    GameRun run({folder.path(), "GamePlay", seed});
    EXPECT_TRUE(run.ok()) << run.error();
    if (!first_play) wp::Prefs::set_int("Tutorial", 1);
    run.run_headless(seconds);
    return wp::ui_dump_json(run.engine(), 1280, 720);
}

const nlohmann::json* Find(const nlohmann::json& dump, const std::string& path) {
    for (const auto& w : dump["widgets"])
        if (w["path"] == path) return &w;
    return nullptr;
}

TEST(UiDumpScenario, ThePlaySceneShowsItsHudMinimapAndCamera) {
    const std::string text = DumpAfter(1.0, 5);
    const nlohmann::json dump = nlohmann::json::parse(text);
    EXPECT_EQ(dump["scene"], "GamePlay");
    EXPECT_DOUBLE_EQ(dump["time"].get<double>(), 1.0);

    const nlohmann::json* health = Find(dump, "Canvas/HealthBar");
    ASSERT_NE(health, nullptr);
    EXPECT_EQ((*health)["kind"], "image");
    EXPECT_DOUBLE_EQ((*health)["fill"].get<double>(), 1.0);
    EXPECT_EQ((*health)["rect"], nlohmann::json({50, 121, 260, 22}));  // below the banner band
    const nlohmann::json* bite = Find(dump, "Canvas/Attack1Button");
    ASSERT_NE(bite, nullptr);
    EXPECT_EQ((*bite)["text"], "Bite");
    EXPECT_EQ((*bite)["interactable"], true);
    const nlohmann::json* map = Find(dump, "Canvas/Minimap");
    ASSERT_NE(map, nullptr);
    EXPECT_EQ((*map)["kind"], "minimap");
    // Hidden panels are not listed.
    EXPECT_EQ(Find(dump, "Canvas/PausePanel"), nullptr);

    // The camera sits behind and above the wolf, looking at it.
    ASSERT_FALSE(dump["camera"].is_null());
    ASSERT_FALSE(dump["focus"].is_null());
    const auto& eye = dump["camera"]["position"];
    const auto& wolf = dump["focus"]["position"];
    EXPECT_GT(eye[1].get<double>(), wolf[1].get<double>() + 1);
    EXPECT_LT(dump["camera"]["pitch"].get<double>(), 0);

    EXPECT_EQ(DumpAfter(1.0, 5), text);
}

// A first play shows the tutorial's first lesson, highlighted, and holds play back: no
// pause button, no minimap, no mission yet.
TEST(UiDumpScenario, AFirstPlayOpensOnTheTutorial) {
    const nlohmann::json dump = nlohmann::json::parse(DumpAfter(1.0, 5, true));
    const nlohmann::json* text = Find(dump, "TutorialPanel/TutorialDialog/TutorialText");
    ASSERT_NE(text, nullptr);
    EXPECT_NE((*text)["text"].get<std::string>().find("Walk into the golden light"),
              std::string::npos);
    EXPECT_NE(Find(dump, "TutorialPanel/TutorialDialog/TutorialSkipButton"), nullptr);
    EXPECT_NE(Find(dump, "TutorialPanel/TutorialHighlight"), nullptr);
    EXPECT_EQ(Find(dump, "Canvas/PauseButton"), nullptr);
    EXPECT_EQ(Find(dump, "Canvas/Minimap"), nullptr);
    EXPECT_EQ(Find(dump, "Canvas/Attack2Button"), nullptr);  // untaught: hidden until its lesson
    EXPECT_EQ(Find(dump, "GameLevelCallManager/MissionStartPanel"), nullptr);
}

}  // namespace
