// The wildpaw binary under conditions a user's shell or system makes: a closed pipe, a
// file-size limit, an unreadable file, odd values, a server that sends junk, a stop signal
// before anything is set up. Each answers with one line and a clear exit.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine/assets.h"
#include "support/LocalHttpServer.h"
#include "support/RunCommand.h"
#include "support/TempFolder.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

size_t Occurrences(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

// Root reads a mode-000 file all the same; without these two capabilities it is refused as
// it is for anyone else. Nothing for another user, whom the mode already stops.
std::string WithoutRootsWayPastPermissions() {
    return geteuid() == 0 ? "setpriv --bounding-set=-dac_override,-dac_read_search " : "";
}

// `command | reader`, giving the exit code of `command` (not the reader's) and its stderr.
std::string PipedInto(const std::string& reader, const TempFolder& f, const std::string& command) {
    return "(" + command + " 2>" + f.file("err") + "; echo $? >" + f.file("rc") + ") | " + reader +
           " >/dev/null; cat " + f.file("err") + "; exit $(cat " + f.file("rc") + ")";
}

struct Row {
    const char* name;
    // The shell command; `game` is the binary with a data folder inside `folder`.
    std::function<std::string(const TempFolder& folder, const std::string& game)> command;
    int exit_code;
    std::string line;  // appears exactly once in stdout and stderr together
    bool only_line = false;  // and nothing else is said
};

TEST(HostileRun, EachFaultEndsWithOneLineAndAnExit) {
    LocalHttpServer server;
    // A settings document with bytes after it, behind a NUL the JSON reader stopped at.
    server.serve("/settings",
                 {.body = std::string(R"({"disableAdmobAds": true})") + '\0' + "junk"});
    const std::string settings_url = server.url("/settings");

    const auto seed_refused = [](const char* seed) {
        return Row{seed,
                   [seed](const TempFolder&, const std::string& game) {
                       return game + " --headless --seconds 0 --seed " + seed;
                   },
                   2,
                   "wildpaw: --seed: expected a seed, a whole number from 0 to "
                   "18446744073709551615 (got '",
                   true};
    };
    const std::vector<Row> rows = {
        {"the log on stdout, read by head -1",
         [](const TempFolder& f, const std::string& game) {
             return PipedInto("head -1", f, game + " --headless --seconds 2");
         },
         0, "[error] cannot write the log to stdout: Broken pipe; the log goes on here\n"},
        {"the bot's results, read by head -1",
         [](const TempFolder& f, const std::string& game) {
             return PipedInto("head -1", f, game + " --headless --autoplay");
         },
         1, "wildpaw: cannot write the autoplay results to stdout: Broken pipe; stopping\n"},
        {"a tool's output, read by head -c 1",
         [](const TempFolder& f, const std::string& game) {
             // Longer than a pipe holds, so that the tool writes after head has gone.
             return game + " prefs set long " + std::string(100000, 'x') + " && " +
                    PipedInto("head -c 1", f, game + " prefs get long");
         },
         1, "wildpaw: cannot write to stdout (closed or full); the output is incomplete\n"},
        {"a log file at the file-size limit",
         [](const TempFolder& f, const std::string& game) {
             // 16 KiB: `ulimit -f` counts blocks of 1024 bytes.
             std::ofstream(f.file("full.log")) << std::string(size_t{16} * 1024, 'x');
             return "ulimit -f 16; " + game + " --headless --seconds 1 --log " + f.file("full.log");
         },
         0, "cannot write the log file "},
        {"a level that does not build, with the bot playing",
         [](const TempFolder& f, const std::string& game) {
             fs::copy(wp::assets_path(), f.file("assets"), fs::copy_options::recursive);
             std::ofstream(f.file("assets/levels/level1.json")) << "{";
             return "WILDPAW_ASSETS=" + f.file("assets") + " " + game + " --headless --autoplay";
         },
         1, "autoplay: nothing to press for 180 s in the scene GamePlay; stopping\n"},
        seed_refused("-1"),
        seed_refused("18446744073709551616"),
        seed_refused("99999999999999999999999"),
        seed_refused("''"),
        {"an ads.json nobody may read",
         [](const TempFolder& f, const std::string& game) {
             fs::create_directories(f.file("data"));
             std::ofstream(f.file("data/ads.json")) << "{}";
             fs::permissions(f.file("data/ads.json"), fs::perms::none);
             return WithoutRootsWayPastPermissions() + game + " --headless --seconds 1";
         },
         0, "ads.json: open: Permission denied); using the defaults\n"},
        {"a settings document with bytes after it",
         [&settings_url](const TempFolder&, const std::string& game) {
             return game + " --headless --seconds 3 --remote-config " + settings_url;
         },
         0, "remote config fetch failed: not valid JSON (a NUL byte at byte 25)\n"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TempFolder folder;
        const std::string game = "timeout -k 5 120 " + std::string(WILDPAW_BINARY) +
                                 " --data-dir " + folder.file("data");
        // Appended rather than "(" + ...: GCC 12 at -O3 warns of an overlap that is not there.
        std::string command = "(";
        command += row.command(folder, game);
        command += ") 2>&1";
        const CommandResult r = RunCommand(command);
        EXPECT_EQ(r.exit_code, row.exit_code) << r.out;
        EXPECT_EQ(Occurrences(r.out, row.line), 1u) << r.out;
        if (row.only_line) {
            EXPECT_EQ(Occurrences(r.out, "\n"), 1u) << r.out;
        }
    }
}

// The PID's current system call is a write to stderr, blocked.
bool BlockedWritingToStderr(pid_t pid) {
    const std::string call = ReadText("/proc/" + std::to_string(pid) + "/syscall");
    return call.rfind("1 0x2 ", 0) == 0;
}

// A SIGTERM that arrives before the run is set up stops it as one that arrives later does:
// it saves and exits 0. The game is held before its run exists by a stderr pipe that is
// already full when it writes the data folder's note.
TEST(HostileRun, AStopSignalBeforeTheRunExistsStopsItCleanly) {
    TempFolder folder;
    int pipe_ends[2];
    ASSERT_EQ(pipe2(pipe_ends, O_CLOEXEC), 0);
    fcntl(pipe_ends[1], F_SETFL, O_NONBLOCK);
    const std::string filler(4096, 'x');
    while (write(pipe_ends[1], filler.data(), filler.size()) > 0) {
    }
    fcntl(pipe_ends[1], F_SETFL, 0);  // the game's writes block

    const std::string log = folder.file("run.log");
    // Without HOME the game says on stderr where its data folder is, before the run.
    std::string script = "cd " + folder.path() + " && exec env -u HOME -u XDG_DATA_HOME " +
                         WILDPAW_BINARY + " --headless --seconds 30 --log " + log;
    std::vector<char*> argv{const_cast<char*>("/bin/sh"), const_cast<char*>("-c"), script.data(),
                            nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipe_ends[1], 2);
    pid_t pid = -1;
    ASSERT_EQ(posix_spawn(&pid, "/bin/sh", &actions, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    close(pipe_ends[1]);

    bool held = false;
    for (int i = 0; i < 600 && !held; ++i) {
        held = BlockedWritingToStderr(pid);
        if (!held) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    EXPECT_TRUE(held) << "the game never wrote to stderr";
    EXPECT_FALSE(fs::exists(folder.file("wildpaw-data/settings.db")));
    kill(pid, SIGTERM);
    // Drained from here on, so that every later write goes through.
    std::string err;
    char buffer[4096];
    for (ssize_t n = 0; (n = read(pipe_ends[0], buffer, sizeof buffer)) > 0;)
        err.append(buffer, static_cast<size_t>(n));
    close(pipe_ends[0]);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status)) << "status " << status;
    EXPECT_EQ(WEXITSTATUS(status), 0) << err.substr(std::min(err.size(), filler.size()));
    EXPECT_EQ(Occurrences(ReadText(log), "SIGTERM: saving and stopping\n"), 1u) << ReadText(log);
    EXPECT_TRUE(fs::exists(folder.file("wildpaw-data/settings.db")));
}

}  // namespace
