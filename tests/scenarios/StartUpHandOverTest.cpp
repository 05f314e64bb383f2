// The game's own scene flow, headless: the start-up scene hands over to the main menu at
// 12 s, which creates the save file; the ad facade survives the change.
#include <gtest/gtest.h>

#include "ads/MaxAdManager.h"
#include "core/PlayerDataController.h"
#include "core/SceneTable.h"
#include "menu/MmenuManager.h"
#include "platform/engine/engine.h"
#include "platform/store/atomic_file.h"
#include "platform/store/debug_log.h"
#include "platform/ui/ui_screen.h"
#include "scenes/GameRun.h"
#include "support/FaultLines.h"
#include "support/TempFolder.h"

namespace {

// Three slices of game time bracket the hand-over: 11 s, then 0.99 s more (11.99 s, still the
// start-up scene), then 1.01 s more, which ends at 13 s with the menu open. The slices run on one
// GameRun, so their times add up.
TEST(StartUpHandOver, MainMenuOpensAtTwelveSecondsAndCreatesTheSaveFile) {
    TempFolder folder;
    wp::LogCapture log;
    GameRun run({folder.path(), "", 7});
    ASSERT_TRUE(run.ok()) << run.error();
    const std::string save = folder.path() + "//GameState.Gd";

    run.run_headless(11);
    EXPECT_EQ(run.engine().active_scene_build_index(), SceneTable::StartUpIndex);
    EXPECT_FALSE(wp::file_exists(save));
    // The raw address is kept so that it can be compared after the scene change. A facade made
    // anew by the menu would still leave Instance set, so a null check there would prove nothing.
    MaxAdManager* facade = MaxAdManager::Instance.get();
    ASSERT_NE(facade, nullptr);

    run.run_headless(0.99);
    EXPECT_EQ(run.engine().active_scene_build_index(), SceneTable::StartUpIndex);

    // One second past the twelve leaves frames for the menu to open and write its save file before
    // both are checked.
    run.run_headless(1.01);
    EXPECT_EQ(run.engine().active_scene()->name(), "MainMenu");
    EXPECT_EQ(run.engine().active_scene_build_index(), SceneTable::MainMenuIndex);
    EXPECT_TRUE(wp::file_exists(save));
    EXPECT_EQ(MaxAdManager::Instance.get(), facade);
    EXPECT_FALSE(facade->destroyed());
    EXPECT_TRUE(PlayerDataController::Instance.alive());
    EXPECT_TRUE(log.contains("scene MainMenu opened"));
    EXPECT_EQ(testing_support::FaultLines(log), 0);
}

// Goes menu, play, menu. The address shows that Instance did not move; the count over the loaded
// scenes would also find a second store that Instance does not point to.
TEST(StartUpHandOver, AReturnToTheMainMenuKeepsTheOneStore) {
    TempFolder folder;
    GameRun run({folder.path(), "MainMenu", 1});
    ASSERT_TRUE(run.ok()) << run.error();
    run.run_headless(0.1);
    PlayerDataController* store = PlayerDataController::Instance.get();
    ASSERT_NE(store, nullptr);
    run.engine().load_scene("GamePlay");
    run.run_headless(0.1);
    run.engine().load_scene("MainMenu");
    run.run_headless(0.1);
    EXPECT_EQ(PlayerDataController::Instance.get(), store);
    int stores = 0;
    for (wp::Scene* s : run.engine().loaded_scenes())
        stores += static_cast<int>(s->find_components<PlayerDataController>(true).size());
    EXPECT_EQ(stores, 1);
}

// Skips both earlier scenes, so the two singletons they would have brought must come from the play
// scene's own start.
TEST(StartUpHandOver, StartingInAPlaySceneCreatesWhatEarlierScenesWouldHaveLeft) {
    TempFolder folder;
    GameRun run({folder.path(), "GamePlay", 1});
    ASSERT_TRUE(run.ok()) << run.error();
    run.run_headless(0.1);
    EXPECT_EQ(run.engine().active_scene_build_index(), SceneTable::GamePlayIndex);
    EXPECT_TRUE(MaxAdManager::Instance.alive());
    EXPECT_TRUE(PlayerDataController::Instance.alive());
}

// The fault shows straight after construction, with no frame run, and the error text carries the
// name that was asked for.
TEST(StartUpHandOver, AnUnknownFirstSceneIsAnError) {
    TempFolder folder;
    GameRun run({folder.path(), "Nowhere", 1});
    EXPECT_FALSE(run.ok());
    EXPECT_NE(run.error().find("Nowhere"), std::string::npos);
}

// The menu always has a way on: its play button saves and opens the level.
TEST(StartUpHandOver, TheMenusWayToPlayOpensTheLevel) {
    TempFolder folder;
    GameRun run({folder.path(), "MainMenu", 1});
    ASSERT_TRUE(run.ok()) << run.error();
    run.run_headless(0.1);
    // ASSERT_TRUE returns from the lambda alone: a press that fails is recorded, and the test goes
    // on to its next step.
    auto click = [&](const char* name) {
        ASSERT_TRUE(wp::press_button(run.engine(), name)) << name;
    };
    click("PlayButton");
    run.run_headless(1.2);
    // Level selection is opened by a direct call on the manager rather than a press; the presses
    // before and after it go through the shown buttons.
    MmenuManager::Instance->levelselectionopen();
    click("LevelButton1");
    click("LevelPlayButton");
    run.run_headless(0.5);
    EXPECT_EQ(run.engine().active_scene()->name(), "GamePlay");
    EXPECT_TRUE(wp::file_exists(folder.path() + "//GameState.Gd"));
}

}  // namespace
