// Quitting from game code (the menu's exit) ends whichever frame loop runs the game, so the
// command line returns and the process ends with 0.
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "menu/MmenuManager.h"
#include "platform/engine/engine.h"
#include "platform/store/debug_log.h"
#include "scenes/GameRun.h"
#include "support/FaultLines.h"
#include "support/TempFolder.h"

namespace {

TEST(Quit, TheMenusQuitEndsEveryFrameLoopWithinAFrame) {
    const struct {
        const char* loop;
        std::function<void(GameRun&)> run;
    } loops[] = {
        {"headless, --seconds 60", [](GameRun& run) { run.run_headless(60); }},
        {"headless, no end", [](GameRun& run) { run.run_headless(-1); }},
        {"paced", [](GameRun& run) { run.run_paced(); }},
    };
    for (const auto& l : loops) {
        TempFolder folder;
        wp::LogCapture log;
        GameRun run({folder.path(), "MainMenu", 1});
        ASSERT_TRUE(run.ok()) << run.error();
        // Half a second of frames first, so that the main menu is up and its manager exists before
        // the quit goes through it.
        run.run_headless(0.5);
        ASSERT_TRUE(MmenuManager::Instance.alive()) << l.loop;
        // Posted rather than called here, so that the quit is still pending when the loop under
        // test begins and has to end that loop from inside.
        run.engine().post_to_main_thread([] { MmenuManager::Instance->ApplicationQuit(); });
        const double before = run.engine().game_time();
        l.run(run);
        EXPECT_TRUE(run.engine().quit_requested()) << l.loop;
        // Measured in game time: a headless loop that missed the quit would add 60 s, or never
        // come back, while 0.1 s leaves room for only a few frames.
        EXPECT_LE(run.engine().game_time() - before, 0.1) << l.loop;
        EXPECT_EQ(log.count("quit"), 1) << l.loop;
        EXPECT_EQ(testing_support::FaultLines(log), 0) << l.loop;
    }
}

}  // namespace
