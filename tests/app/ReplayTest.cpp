// --record and --replay with the game binary: a run through the start-up, the main menu
// and some play, recorded, then replayed from a fresh data folder, ends with the same log,
// save file and settings; a file of another version or with a bad line is refused.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "support/RunCommand.h"
#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

// In `dir`, the binary with `args`; stdout and stderr together. A hang ends after a minute.
CommandResult RunIn(const std::string& dir, const std::string& args) {
    return RunCommand("cd " + dir + " && timeout -k 5 60 " + std::string(WILDPAW_BINARY) + " " +
                      args + " 2>&1");
}

std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The main menu's daily reward (which stamps the local clock into the settings) and back,
// then Play, the first character and level 1, the tutorial skipped, a run with sprint, a bite, a
// drag, the wheel and a turn, then Escape twice (pause and resume). Times are the script's (seconds
// of frames).
constexpr const char* kScript =
    "20 click 150 360\n"
    "22 down Escape\n"
    "22.1 up Escape\n"
    "24 click 640 570\n"
    "26 click 1110 360\n"
    "32 click 280 340\n"
    "34 click 640 550\n"
    "46 click 375 610\n"
    "48 down W\n"
    "48 down Shift\n"
    "51 up Shift\n"
    "52 up W\n"
    "52.5 click 900 300\n"
    "53 down J\n"
    "53.1 up J\n"
    "54 drag 900 300 1000 320\n"
    "55 wheel 900 300 1\n"
    "56 look 30\n"
    "57 down Escape\n"
    "57.1 up Escape\n"
    "58 down Escape\n"
    "58.1 up Escape\n";

// Each run in a folder of its own, its data folder named the same ("data"), so that log
// lines naming the data folder read the same.
struct Runs {
    Runs() {
        fs::create_directories(first());
        fs::create_directories(second());
        std::ofstream(top.file("script.txt")) << kScript;
    }
    std::string first() const { return top.file("first"); }
    std::string second() const { return top.file("second"); }
    std::string replay() const { return top.file("run.replay"); }
    TempFolder top;
};

// Unreachable, so no run depends on an HTTP answer.
constexpr const char* kNoCatalogue = " --catalogue-url http://127.0.0.1:9/";

TEST(Replay, ARecordedRunReplaysToTheSameLogSaveAndSettings) {
    Runs runs;
    const CommandResult recorded =
        RunIn(runs.first(),
              "--headless --seed 3 --data-dir data --log run.log --seconds 55 --input " +
                  runs.top.file("script.txt") + " --record " + runs.replay() + kNoCatalogue);
    ASSERT_EQ(recorded.exit_code, 0) << recorded.out;
    const std::string file = ReadText(runs.replay());
    EXPECT_NE(file.find("\nseed 3\n"), std::string::npos) << file;
    EXPECT_NE(file.find(" pointer-down 640 570 1280 720 left\n"), std::string::npos) << file;
    EXPECT_NE(file.find(" end\n"), std::string::npos) << file;

    // A second later: a wall-clock time that reached the log or the settings would differ.
    std::this_thread::sleep_for(std::chrono::milliseconds(1100));
    const CommandResult replayed = RunIn(
        runs.second(), "--headless --replay " + runs.replay() + " --data-dir data --log run.log");
    ASSERT_EQ(replayed.exit_code, 0) << replayed.out;

    const std::string log = ReadText(runs.first() + "/run.log");
    for (const char* line : {"daily reward", "scene GamePlay opened", "local clock set to"})
        EXPECT_NE(log.find(line), std::string::npos) << line << "\n" << log;
    EXPECT_EQ(ReadText(runs.second() + "/run.log"), log);
    for (const char* tool : {"save show", "prefs list"}) {
        const CommandResult a = RunIn(runs.first(), std::string(tool) + " --data-dir data");
        const CommandResult b = RunIn(runs.second(), std::string(tool) + " --data-dir data");
        EXPECT_EQ(a.exit_code, 0) << a.out;
        EXPECT_EQ(b.out, a.out) << tool;
    }
}

TEST(Replay, AnotherVersionOrABadLineIsRefused) {
    Runs runs;
    ASSERT_EQ(RunIn(runs.first(), "--headless --seconds 1 --data-dir data --record " +
                                      runs.replay() + kNoCatalogue)
                  .exit_code,
              0);
    std::string file = ReadText(runs.replay());
    const size_t version = file.find("version ");
    ASSERT_NE(version, std::string::npos) << file;
    const std::string this_version =
        file.substr(version + 8, file.find('\n', version) - version - 8);
    EXPECT_EQ(RunIn(runs.first(), "--version").out, this_version + "\n");

    const std::string other = file.substr(0, version) + "version 0.0.1 000000000000" +
                              file.substr(file.find('\n', version));
    std::ofstream(runs.top.file("other.replay")) << other;
    const CommandResult refused = RunIn(
        runs.second(), "--headless --replay " + runs.top.file("other.replay") + " --data-dir data");
    EXPECT_EQ(refused.exit_code, 2);
    EXPECT_EQ(refused.out, "wildpaw: " + runs.top.file("other.replay") +
                               ": this replay was recorded by version 0.0.1 000000000000; this is "
                               "version " +
                               this_version + "\n");
    EXPECT_FALSE(fs::exists(runs.second() + "/data"));  // refused before the run

    std::ofstream(runs.top.file("bad.replay")) << file << "0 fly away\n";
    const CommandResult bad = RunIn(
        runs.second(), "--headless --replay " + runs.top.file("bad.replay") + " --data-dir data");
    EXPECT_EQ(bad.exit_code, 1);
    EXPECT_NE(bad.out.find("bad.replay: line "), std::string::npos) << bad.out;
    EXPECT_NE(bad.out.find(": nothing may follow the end"), std::string::npos) << bad.out;

    // The start comes from the file: --replay takes no seed (nor scene, clock, ads, URLs).
    EXPECT_EQ(RunIn(runs.second(), "--headless --replay " + runs.replay() + " --seed 4").exit_code,
              2);
}

}  // namespace
