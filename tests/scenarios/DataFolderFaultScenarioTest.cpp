// The game binary with a data folder that fails under it: read-only, full to the last byte,
// or removed during play (tests/scenarios/data_folder_faults.sh sets each up in a mount
// namespace of its own). Each run goes from the start-up scene through the menus into
// play, or straight into play; it must end as planned, go on playing after the failures,
// write one error line per failed write, and leave the save file and the settings as they
// read before.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "support/FaultLines.h"
#include "support/RunCommand.h"
#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

std::string ReadText(const std::string& path) {
    std::ifstream in(path);
    return {std::istreambuf_iterator<char>(in), {}};
}

std::vector<std::string> LinesOf(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

// One line of a log written with --log-time: the game time (empty after the run's end)
// and the text, without the error marker.
struct LogLine {
    std::string time;
    std::string text;
    bool error = false;
};

LogLine Parse(const std::string& raw) {
    LogLine line;
    std::string rest = raw;
    const size_t space = rest.find(' ');
    if (space != std::string::npos && space > 0 && rest.find_first_not_of("0123456789.") == space) {
        line.time = rest.substr(0, space);
        rest = rest.substr(space + 1);
    }
    constexpr std::string_view kMarker = "[error] ";
    line.error = rest.starts_with(kMarker);
    line.text = line.error ? rest.substr(kMarker.size()) : rest;
    return line;
}

// The start-up scene, the main menu's Play, the character's Select, level 1 and the level
// map's Play (the times count frames of 1/60 s, as --input does); the level then plays.
constexpr const char* kMenuJourney =
    "20 click 640 570\n21.5 click 1110 360\n25 click 280 340\n26.5 click 640 550\n";

struct FaultRun {
    std::string work;
    int script_exit = -1;
    std::string script_output;
    std::vector<LogLine> log;

    std::string file(const std::string& name) const { return ReadText(work + "/" + name); }
    // Error lines other than the ad and configuration notices.
    std::vector<LogLine> faults() const {
        std::vector<LogLine> out;
        for (const LogLine& l : log)
            if (l.error && !testing_support::IsNoticeError(l.text)) out.push_back(l);
        return out;
    }
    // The error lines about the data folder.
    std::vector<LogLine> folder_faults() const {
        std::vector<LogLine> out;
        for (const LogLine& l : faults())
            if (l.text.find(work + "/mnt/data") != std::string::npos) out.push_back(l);
        return out;
    }
    int count_containing(const std::string& fragment) const {
        int n = 0;
        for (const LogLine& l : log) n += l.text.find(fragment) != std::string::npos ? 1 : 0;
        return n;
    }
    int count_ending(const std::string& tail) const {
        int n = 0;
        for (const LogLine& l : log)
            n += l.text.size() >= tail.size() &&
                         l.text.compare(l.text.size() - tail.size(), tail.size(), tail) == 0
                     ? 1
                     : 0;
        return n;
    }
    // Whether a line containing `later` comes after the first line containing `first`.
    bool after(const std::string& first, const std::string& later) const {
        bool seen = false;
        for (const LogLine& l : log) {
            if (seen && l.text.find(later) != std::string::npos) return true;
            seen = seen || l.text.find(first) != std::string::npos;
        }
        return false;
    }
};

class DataFolderFault : public ::testing::Test {
protected:
    FaultRun Play(const std::string& mode, const std::string& game_args,
                  const std::string& vanish_after = "scene MainMenu opened") {
        FaultRun run;
        run.work = scratch.path() + "/" + mode + std::to_string(runs++);
        fs::create_directories(run.work);
        std::ofstream(run.work + "/menu.txt") << kMenuJourney;
        const std::string script =
            (fs::path(__FILE__).parent_path() / "data_folder_faults.sh").string();
        std::string args = game_args;
        for (std::string::size_type at; (at = args.find("MENU")) != std::string::npos;)
            args.replace(at, 4, run.work + "/menu.txt");
        const CommandResult result =
            RunCommand("VANISH_AFTER='" + vanish_after + "' '" + script + "' " + mode + " '" +
                       WILDPAW_BINARY + "' '" + run.work + "' " + args + " 2>&1");
        run.script_exit = result.exit_code;
        run.script_output = result.out;
        for (const std::string& raw : LinesOf(run.file("run.log"))) run.log.push_back(Parse(raw));
        return run;
    }

    // What every condition must show: the run ended as planned and played on; the failed
    // writes are error lines that name a file of the data folder and say why; no text comes
    // back often (a line per frame would be thousands), and nothing the engine calls threw.
    static void ExpectPlayWentOnWithOneLinePerFailure(const FaultRun& run,
                                                      const std::string& reason) {
        ASSERT_EQ(run.script_exit, 0) << "the data folder could not be set up (a mount "
                                         "namespace needs root or user namespaces):\n"
                                      << run.script_output;
        EXPECT_EQ(run.file("run.rc"), "0\n") << run.file("run.err");
        std::map<std::string, int> times;
        for (const LogLine& l : run.faults()) {
            EXPECT_EQ(l.text.find(" (in "), std::string::npos) << l.text;
            if (l.text.find(run.work + "/mnt/data") == std::string::npos) continue;
            if (!reason.empty()) {
                EXPECT_NE(l.text.find(reason), std::string::npos) << l.text;
            }
            ++times[l.text];
        }
        for (const auto& [text, n] : times) EXPECT_LE(n, 12) << text;
        EXPECT_GT(run.count_containing("wave1"), 0) << "no play";
    }

    TempFolder scratch;
    int runs = 0;
};

// The end of the line that says the settings store stopped storing.
const std::string kStoringStopped = "; its settings are kept in memory and stored when a flush can";

TEST_F(DataFolderFault, ReadOnlyFolderPlaysOnAndKeepsTheFilesAsTheyWere) {
    const FaultRun journey =
        Play("read-only", "--headless --seconds 30 --seed 1 --log-time --input MENU");
    ExpectPlayWentOnWithOneLinePerFailure(journey, "Read-only file system");
    // The stored settings were read (the tutorial stays done) and the level was entered
    // although its save failed.
    EXPECT_EQ(journey.count_containing("Tutroials inactive"), 1);
    // Its three saves fail in a row: said once.
    EXPECT_EQ(journey.count_containing("saving the player record failed"), 1);
    EXPECT_TRUE(journey.after("saving the player record failed", "scene GamePlay opened"));
    EXPECT_EQ(journey.count_containing("read its settings into memory for this run"), 1);
    // The level choice stops storing once; every later flush retries it, and the repeats
    // are folded into a count.
    EXPECT_EQ(journey.count_ending(kStoringStopped), 1);
    EXPECT_EQ(journey.file("after.save"), journey.file("before.save"));
    EXPECT_EQ(journey.file("after.prefs"), journey.file("before.prefs"));
    EXPECT_EQ(journey.file("after.sums"), journey.file("before.sums"));
    EXPECT_NE(journey.file("before.prefs").find("Tutorial\tint\t1"), std::string::npos);

    const FaultRun play =
        Play("read-only", "--headless --scene GamePlay --seconds 60 --seed 1 --log-time");
    ExpectPlayWentOnWithOneLinePerFailure(play, "Read-only file system");
    EXPECT_EQ(play.count_containing("Tutroials inactive"), 1);
    EXPECT_EQ(play.file("after.sums"), play.file("before.sums"));
}

TEST_F(DataFolderFault, FullFolderPlaysOnAndKeepsTheLastGoodSaveAndSettings) {
    const FaultRun journey =
        Play("full", "--headless --seconds 30 --seed 1 --log-time --input MENU");
    ExpectPlayWentOnWithOneLinePerFailure(journey, "");
    // Its three saves fail in a row: said once.
    EXPECT_EQ(journey.count_containing("saving the player record failed"), 1);
    EXPECT_EQ(journey.count_containing("No space left on device"), 1);
    EXPECT_TRUE(journey.after("saving the player record failed", "scene GamePlay opened"));
    EXPECT_EQ(journey.count_ending("database or disk is full" + kStoringStopped), 1);
    EXPECT_EQ(journey.file("after.save"), journey.file("before.save"));
    EXPECT_EQ(journey.file("after.prefs"), journey.file("before.prefs"));
    // The backup is the last good file; no temporary is left behind.
    for (const std::string& name : LinesOf(journey.file("after.ls")))
        EXPECT_EQ(name.find(".tmp-"), std::string::npos) << name;

    const FaultRun play =
        Play("full", "--headless --scene GamePlay --seconds 60 --seed 1 --log-time");
    ExpectPlayWentOnWithOneLinePerFailure(play, "");
    EXPECT_EQ(play.file("after.save"), play.file("before.save"));
    EXPECT_EQ(play.file("after.prefs"), play.file("before.prefs"));
}

// A data folder removed during play is made again by the next write; the save file comes
// back with the whole record and the settings database with every setting, so the next
// start finds the progress of this run.
TEST_F(DataFolderFault, AVanishedFolderIsMadeAgainWithWhatTheRunHolds) {
    const FaultRun journey =
        Play("vanish", "--headless --seconds 30 --seed 1 --log-time --input MENU");
    ExpectPlayWentOnWithOneLinePerFailure(journey, "");
    ASSERT_EQ(journey.file("vanished"), "data folder removed\n");
    EXPECT_TRUE(journey.after("scene MainMenu opened", "scene GamePlay opened"));
    EXPECT_EQ(journey.count_containing("saving the player record failed"), 0);
    EXPECT_EQ(journey.count_containing("the database file was removed; wrote every setting"), 1);
    EXPECT_EQ(journey.folder_faults().size(), 1u);
    EXPECT_EQ(journey.file("after.save"), journey.file("before.save"));  // nothing changed it
    // The stored setting came back, with this run's level choice beside it.
    EXPECT_EQ(journey.file("after.prefs"),
              "CurrentLevsls\tint\t0\n" + journey.file("before.prefs"));

    const FaultRun play =
        Play("vanish", "--headless --scene GamePlay --seconds 60 --seed 1 --log-time",
             "scene GamePlay opened");
    ExpectPlayWentOnWithOneLinePerFailure(play, "");
    ASSERT_EQ(play.file("vanished"), "data folder removed\n");
    // Play writes only the journals: they come back, started anew; the save file and the
    // settings come back with their next write, which this run does not make.
    EXPECT_EQ(play.file("after.ls"), "analytics.jsonl\nattribution.jsonl\n");
    EXPECT_TRUE(play.folder_faults().empty());
}

}  // namespace
