// Kills a process that saves the player record and writes settings in a loop (KillTarget.cpp)
// with SIGKILL at random moments, and checks after every kill what a restart would find:
// the save file reads as the record of the last completed save or of the next one, the
// settings database opens and passes its integrity check and holds every value of the last
// completed flush (or of the next one), and the next start begins where those left off.
//
// Trials run on the previous trial's folder, so kills land during the recovery from the
// previous kill (temporaries of a save, a "-wal" with commits not yet in the database), and
// now and then on a fresh folder, so they land during the very first save too. Each waits a
// random time after the process is running: up to the length of its start-up plus 30 ms.
//
// 200 trials by default; WILDPAW_KILL_TRIALS=N sets another count (CI runs the default,
// `WILDPAW_KILL_TRIALS=1000 make test` the long run). WILDPAW_KILL_SEED=S repeats the
// choices of delays and fresh folders of an earlier run (the timing of the process itself
// still varies); the seed is printed with the figures.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/PlayerDataController.h"
#include "core/PlayerRecordCodec.h"
#include "kill/KillValues.h"
#include "platform/engine/engine.h"
#include "platform/store/atomic_file.h"
#include "platform/store/debug_log.h"
#include "platform/store/persistent_data.h"
#include "platform/store/settings_store.h"
#include "scenes/GameScenes.h"
#include "support/TempFolder.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// Longer than any start-up or step, even under the sanitizers on a busy machine.
constexpr auto kLineTimeout = std::chrono::seconds(30);

long EnvNumber(const char* name, long fallback) {
    const char* text = std::getenv(name);
    if (text == nullptr || *text == '\0') return fallback;
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    return *end == '\0' && value > 0 ? value : fallback;
}

std::string ReadText(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The record the game builds on a first start, from its own authoring data.
PlayerDataSerializeable DefaultRecord() {
    TempFolder folder;
    wp::set_persistent_data_path(folder.path());
    PlayerDataSerializeable record;
    {
        wp::Engine engine;
        GameScenes::CreatePlayerDataStore(engine);
        record = PlayerDataController::Instance->playerData;
    }
    PlayerDataController::Instance = nullptr;
    wp::set_persistent_data_path({});
    return record;
}

std::vector<uint8_t> Encoded(const PlayerDataSerializeable& record) {
    std::vector<uint8_t> bytes;
    PlayerRecordCodec::Encode(record, bytes);
    return bytes;
}

// One run of the kill target, from its start to its death.
class TargetRun {
public:
    TargetRun(const std::string& data, const std::string& log) {
        int fds[2];
        if (pipe2(fds, O_CLOEXEC) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, log.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
        std::string program = WILDPAW_KILL_TARGET;
        std::string folder = data;
        char* argv[] = {program.data(), folder.data(), nullptr};
        if (posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv, environ) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        ::close(fds[1]);
        fd_ = fds[0];
    }
    ~TargetRun() {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        if (fd_ >= 0) ::close(fd_);
    }
    TargetRun(const TargetRun&) = delete;
    TargetRun& operator=(const TargetRun&) = delete;

    bool started() const { return pid_ > 0 && fd_ >= 0; }

    // The next line the target wrote, waiting until `deadline`; nothing at the deadline or
    // at the end of its output.
    std::optional<std::string> line(Clock::time_point deadline) {
        for (;;) {
            const size_t end = buffer_.find('\n');
            if (end != std::string::npos) {
                std::string text = buffer_.substr(0, end);
                buffer_.erase(0, end + 1);
                return text;
            }
            if (closed_) return std::nullopt;
            const auto left =
                std::chrono::duration_cast<milliseconds>(deadline - Clock::now()).count();
            if (left < 0) return std::nullopt;
            pollfd p{fd_, POLLIN, 0};
            const int ready = ::poll(&p, 1, static_cast<int>(std::max<long>(left, 0)));
            if (ready < 0 && errno == EINTR) continue;
            if (ready == 0) {
                if (left == 0) return std::nullopt;
                continue;
            }
            char chunk[512];
            const ssize_t n = ::read(fd_, chunk, sizeof chunk);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0)
                closed_ = true;
            else
                buffer_.append(chunk, static_cast<size_t>(n));
        }
    }

    // Kills the target and waits for it. True when SIGKILL is what ended it (it did not
    // stop by itself before).
    bool kill() {
        ::kill(pid_, SIGKILL);
        int status = 0;
        waitpid(pid_, &status, 0);
        pid_ = -1;
        return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    }

private:
    pid_t pid_ = -1;
    int fd_ = -1;
    std::string buffer_;
    bool closed_ = false;
};

// What the target reported in one trial.
struct Reports {
    std::optional<int> first;  // "start <n>": the game had started, the first step is n
    std::optional<int> last;  // the last step whose save and flush had completed
    std::vector<std::string> lines;

    void take(const std::string& text) {
        lines.push_back(text);
        if (text.rfind("start ", 0) == 0)
            first = std::stoi(text.substr(6));
        else if (text != "ready")
            last = std::stoi(text);
    }
};

// The settings of the kill target as a restart would read them.
struct SettingsSeen {
    std::optional<int> step;
    std::optional<int> slots[KillValues::kSlots];
    std::optional<float> number;
    std::optional<std::string> text;
};

class KillTest : public ::testing::Test {
protected:
    KillTest() : data(root.file("data")), check(root.file("check")), log(root.file("target.log")) {}

    // Starts with an empty data folder: no record, no settings.
    void FreshFolder() {
        fs::remove_all(data);
        fs::create_directory(data);
        gold.reset();
        step.reset();
        flushed.clear();
    }

    // The names in the data folder, for failure messages.
    std::string Listing() const {
        std::string text;
        for (const auto& entry : fs::directory_iterator(data)) {
            text += "  " + entry.path().filename().string();
            if (entry.is_regular_file()) text += " (" + std::to_string(entry.file_size()) + ")";
            text += "\n";
        }
        return text;
    }

    // Checks the save file; updates `gold`.
    void CheckRecord(const Reports& reports, const std::string& context) {
        const std::string path = data + "/" + PlayerRecordCodec::kFileName;
        if (!wp::file_exists(path)) {
            // Only before the first save on a fresh folder: the game has never started there.
            EXPECT_TRUE(!gold && !reports.first) << "the save file is missing" << context;
            return;
        }
        std::vector<uint8_t> bytes;
        std::string error;
        PlayerDataSerializeable record;
        ASSERT_TRUE(wp::read_file(path, bytes, &error, PlayerRecordCodec::kMaxFileBytes) &&
                    PlayerRecordCodec::Decode(bytes, record, &error))
            << "the save file does not read: " << error << context;

        // Old or new: the last completed step or the one after it; without a completed step
        // the record from before this run, or the first step's.
        const int before = gold.value_or(defaults.PlayerGold);
        std::set<int> allowed = {reports.last.value_or(before)};
        if (reports.last)
            allowed.insert(*reports.last + 1);
        else if (reports.first)
            allowed.insert(*reports.first);
        EXPECT_TRUE(allowed.count(record.PlayerGold) == 1)
            << "the save file holds the coins " << record.PlayerGold << context;
        // Nothing else of the record ever changes.
        PlayerDataSerializeable expected = defaults;
        expected.PlayerGold = record.PlayerGold;
        EXPECT_EQ(Encoded(record), Encoded(expected)) << "the record differs" << context;
        gold = record.PlayerGold;

        // The backup is the game's fallback for a save that does not read: it reads too.
        const std::string backup = path + ".bak";
        if (wp::file_exists(backup)) {
            EXPECT_TRUE(wp::read_file(backup, bytes, &error) &&
                        PlayerRecordCodec::Decode(bytes, record, &error))
                << "the backup does not read: " << error << context;
        }
    }

    // Opens a copy of the database as the next start would, leaving the data folder as the
    // kill left it for the next trial.
    SettingsSeen ReadSettings(const std::string& context) {
        SettingsSeen seen;
        fs::remove_all(check);
        fs::create_directory(check);
        const std::string db = check + "/settings.db";
        for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
            const fs::path from = data + "/settings.db" + suffix;
            if (fs::exists(from)) fs::copy_file(from, db + suffix);
        }
        if (!fs::exists(db)) return seen;

        sqlite3* raw = nullptr;
        EXPECT_EQ(sqlite3_open_v2(db.c_str(), &raw, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK)
            << sqlite3_errmsg(raw) << context;
        std::string verdict;
        sqlite3_exec(
            raw, "PRAGMA integrity_check",
            [](void* out, int, char** values, char**) {
                *static_cast<std::string*>(out) += values[0] != nullptr ? values[0] : "NULL";
                return 0;
            },
            &verdict, nullptr);
        sqlite3_close(raw);
        EXPECT_EQ(verdict, "ok") << "the settings database fails its integrity check" << context;

        std::string error;
        auto store = wp::SettingsStore::open(db, &error);
        if (store == nullptr) {
            ADD_FAILURE() << "the settings database does not open: " << error << context;
            return seen;
        }
        if (store->has_key(KillValues::kStepKey)) seen.step = store->get_int(KillValues::kStepKey);
        for (int j = 0; j < KillValues::kSlots; ++j) {
            const std::string key = KillValues::SlotKey(j);
            if (store->has_key(key)) seen.slots[j] = store->get_int(key);
        }
        if (store->has_key(KillValues::kFloatKey))
            seen.number = store->get_float(KillValues::kFloatKey);
        if (store->has_key(KillValues::kTextKey))
            seen.text = store->get_string(KillValues::kTextKey);
        return seen;
    }

    // Checks the settings against the steps flushed so far; updates `step` and `flushed`.
    void CheckSettings(const Reports& reports, const std::string& context) {
        const SettingsSeen seen = ReadSettings(context);
        if (::testing::Test::HasFailure()) return;
        std::set<std::optional<int>> allowed = {reports.last ? reports.last : step};
        if (reports.last)
            allowed.insert(*reports.last + 1);
        else if (reports.first)
            allowed.insert(reports.first);
        ASSERT_TRUE(allowed.count(seen.step) == 1)
            << "the settings hold step " << (seen.step ? std::to_string(*seen.step) : "none")
            << context;
        if (seen.step && seen.step != step) {
            ASSERT_TRUE(reports.first) << "settings flushed before the start" << context;
            for (int n = *reports.first; n <= *seen.step; ++n) flushed.insert(n);
        }
        step = seen.step;
        if (!step) {
            EXPECT_FALSE(seen.number || seen.text) << "settings without a step" << context;
            return;
        }
        EXPECT_EQ(seen.number, KillValues::FloatOf(*step)) << context;
        EXPECT_EQ(seen.text, KillValues::TextOf(*step)) << context;
        // Each slot holds the newest flushed step of its own.
        for (int j = 0; j < KillValues::kSlots; ++j) {
            std::optional<int> expected;
            for (auto it = flushed.upper_bound(*step); it != flushed.begin();) {
                --it;
                if (*it % KillValues::kSlots == j) {
                    expected = *it;
                    break;
                }
            }
            EXPECT_EQ(seen.slots[j], expected) << "slot " << j << context;
        }
    }

    TempFolder root;
    const std::string data;
    const std::string check;
    const std::string log;
    const PlayerDataSerializeable defaults = DefaultRecord();
    // What the data folder held after the previous kill: the coins, the settings' step, and
    // every step whose settings were flushed.
    std::optional<int> gold;
    std::optional<int> step;
    std::set<int> flushed;
};

TEST_F(KillTest, EveryKillLeavesTheOldOrTheNewRecordAndEveryFlushedSetting) {
    const long trials = EnvNumber("WILDPAW_KILL_TRIALS", 200);
    const auto seed = static_cast<uint64_t>(
        EnvNumber("WILDPAW_KILL_SEED", static_cast<long>(std::random_device{}() & 0x7fffffff)));
    std::mt19937_64 random(seed);
    // The start-up's length, measured as the trials go (ready to "start").
    double startup_ms = 20;
    int startups = 0;
    int fresh_count = 0, before_start = 0, inside_save = 0, ahead = 0, steps = 0;
    const auto begin = Clock::now();

    long trial = 0;
    for (; trial < trials && !HasFailure(); ++trial) {
        const bool fresh = trial == 0 || random() % 8 == 0;
        if (fresh) {
            FreshFolder();
            ++fresh_count;
        }
        const double window_ms = startup_ms + 30;
        const auto delay = std::chrono::microseconds(
            static_cast<long>(std::uniform_real_distribution<double>(0, window_ms)(random) * 1000));

        TargetRun run(data, log);
        ASSERT_TRUE(run.started()) << "cannot start " << WILDPAW_KILL_TARGET;
        Reports reports;
        const auto ready_by = Clock::now() + kLineTimeout;
        const std::optional<std::string> ready = run.line(ready_by);
        ASSERT_EQ(ready, "ready") << "the target did not start:\n" << ReadText(log);
        reports.take(*ready);
        const auto ready_at = Clock::now();
        const auto kill_at = ready_at + delay;
        while (const std::optional<std::string> text = run.line(kill_at)) {
            reports.take(*text);
            if (reports.first && reports.lines.size() == 2) {
                const double ms =
                    std::chrono::duration<double, std::milli>(Clock::now() - ready_at).count();
                startup_ms = (startup_ms * startups + ms) / (startups + 1);
                ++startups;
            }
        }
        const bool killed = run.kill();
        while (const std::optional<std::string> text = run.line(Clock::now())) reports.take(*text);

        std::string context = "\ntrial " + std::to_string(trial) + " (seed " +
                              std::to_string(seed) + ", killed " + std::to_string(delay.count()) +
                              " us after ready" + (fresh ? ", fresh folder" : "") + "); reports:";
        for (const std::string& text : reports.lines) context += " " + text;
        context += "\nbefore: coins " + (gold ? std::to_string(*gold) : "none") + ", step " +
                   (step ? std::to_string(*step) : "none") + "\nfolder:\n" + Listing() +
                   "target's log:\n" + ReadText(log);
        ASSERT_TRUE(killed) << "the target ended by itself" << context;
        // The game started from what the last kill left.
        if (reports.first) {
            const int expected = std::max(gold.value_or(defaults.PlayerGold), step.value_or(0)) + 1;
            EXPECT_EQ(*reports.first, expected)
                << "the start did not read what is stored" << context;
        }
        EXPECT_EQ(ReadText(log).find(wp::kErrorMarker), std::string::npos) << context;

        // Temporaries: only those of the save in flight. The backup's is a second name of the
        // save file until it is renamed, on a file system with hard links (the system's
        // temporary folder here).
        bool saving = false;
        int temporaries = 0;
        const std::string save_file = data + "/" + PlayerRecordCodec::kFileName;
        for (const auto& entry : fs::directory_iterator(data)) {
            const std::string name = entry.path().filename().string();
            EXPECT_EQ(name.find(".unreadable-"), std::string::npos) << "set aside" << context;
            if (name.find(".tmp-") == std::string::npos) continue;
            saving = true;
            ++temporaries;
            if (name.rfind(std::string(PlayerRecordCodec::kFileName) + ".bak.tmp-", 0) == 0) {
                std::error_code ec;
                EXPECT_TRUE(fs::equivalent(entry.path(), save_file, ec))
                    << name << " is left over from an earlier save" << context;
            }
        }
        EXPECT_LE(temporaries, 1) << context;
        const std::optional<int> last = reports.last;
        CheckRecord(reports, context);
        CheckSettings(reports, context);

        before_start += reports.first ? 0 : 1;
        inside_save += saving ? 1 : 0;
        ahead += last && ((gold && *gold > *last) || (step && *step > *last)) ? 1 : 0;
        steps += last && reports.first ? *last - *reports.first + 1 : 0;
    }

    const double seconds = std::chrono::duration<double>(Clock::now() - begin).count();
    std::printf(
        "kill test: %ld trials in %.1f s (seed %llu): %d on a fresh folder, %d killed during "
        "start-up (%.0f ms), %d inside a save, %d with a step done but not reported; %d steps "
        "completed\n",
        trial, seconds, static_cast<unsigned long long>(seed), fresh_count, before_start,
        startup_ms, inside_save, ahead, steps);
}

}  // namespace
