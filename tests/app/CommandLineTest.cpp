// The wildpaw command line, run as a user would run it.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <thread>

#include "core/PlayerRecordCodec.h"
#include "platform/store/atomic_file.h"
#include "support/RunCommand.h"
#include "support/TempFolder.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

// Its `out` holds stdout and stderr together.
using Result = CommandResult;

// Runs the binary through the shell with `args`; `prefix` goes in front of the command
// (a `cd`, an `env` that changes the environment). A run that hangs is ended after a
// minute and gives 124.
Result RunShell(const std::string& prefix, const std::string& binary, const std::string& args) {
    return RunCommand(prefix + " timeout -k 5 60 " + binary + " " + args + " 2>&1");
}

Result RunWildpaw(const std::string& args) {
    return RunShell("", WILDPAW_BINARY, args);
}

std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteText(const std::string& path, const std::string& text) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

size_t Occurrences(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

// The binary started in the background, stdout and stderr into `out_file`, so that a test
// can signal or kill it mid-run. Killed when the test ends, should it still run.
class Background {
public:
    Background(const std::vector<std::string>& args, const std::string& out_file) {
        std::vector<std::string> all{WILDPAW_BINARY};
        all.insert(all.end(), args.begin(), args.end());
        std::vector<char*> argv;
        argv.reserve(all.size() + 1);
        for (std::string& a : all) argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, out_file.c_str(), O_WRONLY | O_CREAT, 0600);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
    }
    ~Background() {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }
    Background(const Background&) = delete;
    Background& operator=(const Background&) = delete;

    bool started() const { return pid_ > 0; }
    // Sends `signal` and waits (at most a minute) for the end; the wait status, or -1.
    int signal_and_wait(int signal) {
        kill(pid_, signal);
        for (int i = 0; i < 600; ++i) {
            int status = 0;
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = -1;
                return status;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return -1;
    }

private:
    pid_t pid_ = -1;
};

// Waits (at most 30 s) until the file at `path` holds `text`.
bool WaitForText(const std::string& path, const std::string& text) {
    for (int i = 0; i < 300; ++i) {
        if (ReadText(path).find(text) != std::string::npos) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
}

TEST(CommandLine, HelpListsEveryOptionAndTool) {
    const Result r = RunWildpaw("--help");
    EXPECT_EQ(r.exit_code, 0);
    for (const char* word :
         {"--headless", "--seconds", "--seed", "--data-dir", "--scene", "--log", "--log-time",
          "--clock", "save show [FILE]", "prefs list", "prefs get KEY", "prefs set KEY VALUE",
          "--int", "--float", "--string", "Exit codes"})
        EXPECT_NE(r.out.find(word), std::string::npos) << word;
}

// Each is refused with one line naming the option, and exit code 2, before anything runs.
TEST(CommandLine, RefusesMalformedArguments) {
    TempFolder home;
    const std::string prefix = "HOME=" + home.path() + " XDG_DATA_HOME=";
    for (const char* args :
         {"--headless --seconds nan", "--headless --seconds inf", "--headless --seconds abc",
          "--headless --seconds -1", "--headless --seconds ''",
          "--headless --seconds 0 --data-dir ''", "prefs --data-dir '' list",
          "prefs list --data-dir ''", "save show --data-dir ''", "save show ''",
          "--headless --seconds 0 --log ''", "--bogus", "prefs get", "save",
          "--headless --seconds 0 --clock 2027-02-29T00:00:00",
          "--headless --seconds 0 --clock 2027-1-01T10:00:00",
          "--headless --seconds 0 --clock 2027-01-01T10:00:00junk",
          "--headless --seconds 0 --clock ''", "--headless --seconds 0 --clock"}) {
        const Result r = RunShell(prefix, WILDPAW_BINARY, args);
        EXPECT_EQ(r.exit_code, 2) << args << "\n" << r.out;
        EXPECT_EQ(Occurrences(r.out, "\n"), 1u) << args << "\n" << r.out;
        EXPECT_LT(r.out.size(), 200u) << args << "\n" << r.out;
    }
    EXPECT_TRUE(fs::is_empty(home.path())) << "a refused command wrote into the data folder";
}

// The settings document and the catalogue are fetched over http(s) only; any other URL is a
// wrong command line.
TEST(CommandLine, RemoteConfigAndCatalogueTakeOnlyHttpUrls) {
    const std::string help = RunWildpaw("--help").out;
    TempFolder home;
    const std::string prefix = "HOME=" + home.path() + " XDG_DATA_HOME=";
    for (const char* option : {"--remote-config", "--catalogue-url"}) {
        EXPECT_NE(help.find(std::string(option) + " URL"), std::string::npos) << option;
        for (const char* url : {"file:///etc/passwd", "ftp://127.0.0.1/", "''", "javascript:x"}) {
            const Result r = RunShell(prefix, WILDPAW_BINARY,
                                      std::string("--headless --seconds 0 ") + option + " " + url);
            EXPECT_EQ(r.exit_code, 2) << option << " " << url << "\n" << r.out;
            EXPECT_NE(r.out.find("expected an http:// or https:// URL"), std::string::npos)
                << r.out;
        }
    }
    EXPECT_TRUE(fs::is_empty(home.path()));
}

TEST(CommandLine, WithoutHomeSaysWhereTheDataGoes) {
    TempFolder here;
    const std::string expected = (fs::canonical(here.path()) / "wildpaw-data").string();
    const Result r = RunShell("cd " + here.path() + " && env -u HOME -u XDG_DATA_HOME",
                              WILDPAW_BINARY, "--headless --seconds 0.1");
    EXPECT_EQ(r.exit_code, 0) << r.out;
    EXPECT_NE(
        r.out.find("neither XDG_DATA_HOME nor HOME is set; the data folder is " + expected + "\n"),
        std::string::npos)
        << r.out;
    EXPECT_TRUE(fs::is_directory(expected));
}

// A headless run logs to stdout; sent to a file and killed, it still leaves its lines.
TEST(CommandLine, KilledRunKeepsTheLinesItLogged) {
    TempFolder folder;
    Background run({"--headless", "--data-dir", folder.path()}, folder.file("out"));
    ASSERT_TRUE(run.started());
    EXPECT_TRUE(WaitForText(folder.file("out"), "scene StartUp opened\n"))
        << ReadText(folder.file("out"));
    const int status = run.signal_and_wait(SIGKILL);
    EXPECT_TRUE(WIFSIGNALED(status));
}

// Ctrl-C (SIGINT) and SIGTERM end a run as a success, after the frame in progress, with
// the end-of-run saving done.
TEST(CommandLine, StopSignalsEndTheRunCleanly) {
    for (const auto& [signal, line] : {std::pair{SIGINT, "SIGINT: saving and stopping\n"},
                                       std::pair{SIGTERM, "SIGTERM: saving and stopping\n"}}) {
        TempFolder folder;
        const std::string log = folder.file("run.log");
        // The paced run, as `make play` starts it.
        Background run({"--data-dir", folder.path(), "--scene", "MainMenu", "--log", log},
                       folder.file("out"));
        ASSERT_TRUE(run.started());
        ASSERT_TRUE(WaitForText(log, "scene MainMenu opened\n")) << ReadText(log);
        const int status = run.signal_and_wait(signal);
        ASSERT_TRUE(WIFEXITED(status)) << signal << ": status " << status;
        EXPECT_EQ(WEXITSTATUS(status), 0) << ReadText(folder.file("out"));
        EXPECT_EQ(Occurrences(ReadText(log), line), 1u) << ReadText(log);
        EXPECT_TRUE(wp::file_exists(folder.file("GameState.Gd")));
        EXPECT_TRUE(wp::file_exists(folder.file("settings.db")));
    }
}

// An installed or moved binary finds `assets` next to it first, then the installed tree
// (`../share/wildpaw/assets`), and then the source tree it was built from. Broken level
// files show which one a run read: the error names its path.
TEST(CommandLine, FindsAssetsNextToTheBinaryThenInTheInstalledTree) {
    TempFolder root;
    const fs::path bin = fs::path(root.path()) / "bin";
    fs::create_directories(bin);
    std::error_code ec;
    fs::create_hard_link(WILDPAW_BINARY, bin / "wildpaw", ec);
    if (ec) fs::copy_file(WILDPAW_BINARY, bin / "wildpaw");
    const std::string installed = root.file("share/wildpaw/assets/levels/level1.json");
    const std::string beside = (bin / "assets/levels/level1.json").string();
    const std::string args =
        "--headless --scene GamePlay --seconds 0.1 --data-dir " + root.file("data");
    const std::string binary = (bin / "wildpaw").string();

    Result r = RunShell("env -u WILDPAW_ASSETS", binary, args);
    EXPECT_NE(r.out.find("level 'Green Meadow' built"), std::string::npos) << r.out;
    WriteText(installed, "{");
    r = RunShell("env -u WILDPAW_ASSETS", binary, args);
    EXPECT_NE(r.out.find(installed), std::string::npos) << r.out;
    WriteText(beside, "{");
    r = RunShell("env -u WILDPAW_ASSETS", binary, args);
    EXPECT_NE(r.out.find(beside), std::string::npos) << r.out;
    r = RunShell("WILDPAW_ASSETS=" + root.file("elsewhere"), binary, args);
    EXPECT_NE(r.out.find(root.file("elsewhere/levels/level1.json")), std::string::npos) << r.out;
}

TEST(CommandLine, HeadlessRunShowsTheHandOverWithGameTimes) {
    TempFolder folder;
    const Result r =
        RunWildpaw("--headless --seconds 13 --seed 3 --log-time --data-dir " + folder.path());
    EXPECT_EQ(r.exit_code, 0) << r.out;
    EXPECT_NE(r.out.find("scene StartUp opened"), std::string::npos) << r.out;
    const size_t menu = r.out.find(" scene MainMenu opened");
    ASSERT_NE(menu, std::string::npos) << r.out;
    const size_t line_start = r.out.rfind('\n', menu) + 1;
    const double at = std::stod(r.out.substr(line_start, menu - line_start));
    EXPECT_GE(at, 12.0);
    EXPECT_LT(at, 12.1);
    EXPECT_TRUE(wp::file_exists(folder.path() + "/GameState.Gd"));
}

// A dump (or a screenshot) counts its moment in frames of play, so a run that pauses
// before it still gets there, with the pause panel in the dump.
TEST(CommandLine, ADumpArrivesAlsoWhenPlayPausesBeforeIt) {
    TempFolder folder;
    // A visit after the first: the pause button is there from the start.
    ASSERT_EQ(RunWildpaw("prefs --data-dir " + folder.path() + " set Tutorial 1 --int").exit_code,
              0);
    std::ofstream(folder.file("pause.txt")) << "1.0 click 1230 110\n";  // the pause button
    const Result r = RunWildpaw("--headless --scene GamePlay --seed 2 --data-dir " + folder.path() +
                                " --input " + folder.file("pause.txt") + " --dump-ui " +
                                folder.file("ui.json") + " --at 2");
    ASSERT_EQ(r.exit_code, 0) << r.out;
    std::ifstream in(folder.file("ui.json"));
    const nlohmann::json dump = nlohmann::json::parse(in);
    bool paused = false;
    for (const auto& widget : dump["widgets"])
        paused = paused || widget["path"] == "Canvas/PausePanel";
    EXPECT_TRUE(paused);
}

// The clock is set before the first scene and runs on from there; `wildpaw` passes the
// option on to the window front end with the rest of its command line.
TEST(CommandLine, ClockSetsTheLocalClockBeforeTheFirstScene) {
    TempFolder folder;
    const Result r = RunWildpaw("--headless --clock 2027-01-01T10:00:00 --seconds 20 --data-dir " +
                                folder.path());
    EXPECT_EQ(r.exit_code, 0) << r.out;
    const size_t set = r.out.find("local clock set to 2027-01-01T10:00:0");
    ASSERT_NE(set, std::string::npos) << r.out;
    EXPECT_LT(set, r.out.find("scene StartUp opened")) << r.out;
    EXPECT_NE(r.out.find("scene MainMenu opened"), std::string::npos) << r.out;
}

TEST(CommandLine, LogFileReceivesTheLines) {
    TempFolder folder;
    const std::string log = folder.file("run.log");
    const Result r =
        RunWildpaw("--headless --seconds 1 --data-dir " + folder.path() + " --log " + log);
    EXPECT_EQ(r.exit_code, 0) << r.out;
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(wp::read_file(log, bytes, nullptr));
    EXPECT_NE(std::string(bytes.begin(), bytes.end()).find("scene StartUp opened"),
              std::string::npos);
}

TEST(CommandLine, SaveShowPrintsTheRecordAsJsonInRecordOrder) {
    TempFolder folder;
    PlayerDataSerializeable record;
    record.PlayerGold = 4321;
    record.PlayerList.Add({7, 300, 0.1f, 55.5f, 1e-7f, 100, true});
    std::vector<uint8_t> bytes;
    PlayerRecordCodec::Encode(record, bytes);
    ASSERT_TRUE(wp::write_file_atomic(folder.file("GameState.Gd"), bytes).ok);

    const Result r = RunWildpaw("save show " + folder.file("GameState.Gd"));
    ASSERT_EQ(r.exit_code, 0) << r.out;
    const auto j = nlohmann::ordered_json::parse(r.out);
    std::vector<std::string> keys;
    for (const auto& [key, value] : j.items()) keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"PlayerGold", "PlayerCash", "PlayerList",
                                              "CurrentSelectedPlayer", "SelectedPlayer_temp",
                                              "CurrentMode", "isSoundOn", "isMusicOn",
                                              "issoundwithMusic"}));
    EXPECT_EQ(j["PlayerGold"], 4321);
    const auto& entry = j["PlayerList"][0];
    EXPECT_EQ(entry["ID"], 7);
    EXPECT_TRUE(entry["isLocked"].get<bool>());
    // Floats read back to the very same value, and print short.
    EXPECT_EQ(entry["Health"].get<float>(), 0.1f);
    EXPECT_EQ(entry["Thirst"].get<float>(), 1e-7f);
    EXPECT_NE(r.out.find("0.1,"), std::string::npos) << r.out;
}

TEST(CommandLine, SaveShowReadsTheDataFolderWithoutAFile) {
    TempFolder folder;
    PlayerDataSerializeable record;
    record.PlayerGold = 777;
    std::vector<uint8_t> bytes;
    PlayerRecordCodec::Encode(record, bytes);
    ASSERT_TRUE(wp::write_file_atomic(folder.file("GameState.Gd"), bytes).ok);
    for (const std::string& args :
         {"save show --data-dir " + folder.path(), "--data-dir " + folder.path() + " save show",
          "save --data-dir " + folder.path() + " show"}) {
        const Result r = RunWildpaw(args);
        ASSERT_EQ(r.exit_code, 0) << args << "\n" << r.out;
        EXPECT_EQ(nlohmann::json::parse(r.out)["PlayerGold"], 777) << args;
    }
}

// Exit code 1 and one line naming the file once, for every file that does not read.
TEST(CommandLine, SaveShowRefusesFilesThatDoNotRead) {
    TempFolder folder;
    ASSERT_TRUE(wp::write_file_atomic(folder.file("junk"), std::vector<uint8_t>{1, 2, 3}).ok);
    const struct {
        std::string file;
        const char* says;
    } cases[] = {
        {folder.file("junk"), "is not a player save file"},
        {folder.file("absent"), "cannot read"},
        {folder.path(), "cannot read"},  // a folder
        {"/dev/zero", "not a regular file (a device)"},  // endless: never read at all
    };
    for (const auto& c : cases) {
        const Result r = RunWildpaw("save show " + c.file);
        EXPECT_EQ(r.exit_code, 1) << c.file << "\n" << r.out;
        EXPECT_NE(r.out.find(c.says), std::string::npos) << r.out;
        EXPECT_EQ(Occurrences(r.out, c.file), 1u) << r.out;
        EXPECT_EQ(Occurrences(r.out, "\n"), 1u) << r.out;
    }
}

TEST(CommandLine, PrefsSetGetAndList) {
    TempFolder folder;
    const std::string dir = " --data-dir " + folder.path();
    EXPECT_EQ(RunWildpaw("prefs" + dir + " set CompleteLevels 3 --int").exit_code, 0);
    EXPECT_EQ(RunWildpaw("prefs" + dir + " set Volume 0.25 --float").exit_code, 0);
    EXPECT_EQ(RunWildpaw("prefs" + dir + " set Name 'Grey Wolf'").exit_code, 0);
    EXPECT_EQ(RunWildpaw("prefs" + dir + " get CompleteLevels").out, "3\n");
    EXPECT_EQ(RunWildpaw("prefs" + dir + " get Name").out, "Grey Wolf\n");
    // --data-dir before or after the subcommand's last word.
    for (const std::string& args :
         {"prefs" + dir + " list", "prefs list" + dir, dir + " prefs list"}) {
        const Result list = RunWildpaw(args);
        EXPECT_EQ(list.exit_code, 0) << args;
        EXPECT_EQ(list.out,
                  "CompleteLevels\tint\t3\nName\tstring\tGrey Wolf\nVolume\tfloat\t0.25\n")
            << args;
    }
    EXPECT_EQ(RunWildpaw("prefs get Name" + dir).out, "Grey Wolf\n");
    const Result missing = RunWildpaw("prefs" + dir + " get Nope");
    EXPECT_EQ(missing.exit_code, 1);
    const Result bad = RunWildpaw("prefs" + dir + " set CompleteLevels three --int");
    EXPECT_EQ(bad.exit_code, 2);
    EXPECT_EQ(RunWildpaw("prefs" + dir + " get CompleteLevels").out, "3\n");
}

}  // namespace
