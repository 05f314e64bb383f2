// A headless run with scripted input ends at its --seconds even when the script pauses the
// game for good: game time then stands still, and real time (ten times the run, plus a
// minute) bounds it, as it bounds an unscripted run.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "support/TempFolder.h"
#include "support/WildpawTool.h"

namespace {

TEST(ScriptedRun, APausedGameStillEndsTheRun) {
    TempFolder folder;
    const std::string data = " --data-dir " + folder.file("data");
    ASSERT_EQ(Wildpaw("prefs set Tutorial 1 --int" + data, folder).exit_code, 0);
    std::ofstream(folder.file("pause.txt")) << "0.5 click 1230 110\n";  // the pause button
    const Outcome run = Wildpaw(
        "--headless --scene GamePlay --seconds 2 --seed 1 --log-time "
        "--catalogue-url http://127.0.0.1:9/ --input " +
            folder.file("pause.txt") + data,
        folder);
    EXPECT_EQ(run.exit_code, 0) << run.err;
    // Every line came before the pause: game time stood still from 0.5 s on.
    const std::string last = run.out.substr(run.out.rfind('\n', run.out.size() - 2) + 1);
    EXPECT_LT(std::stod(last), 1.0) << last;
}

}  // namespace
