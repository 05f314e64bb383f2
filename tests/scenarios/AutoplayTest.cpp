// The bot of `wildpaw --autoplay` plays the real binary headless from the start-up scene, as
// a player would: every shipped level is won on seed 1 within its game-time limit, the
// recorded run replays to the same log, save file and settings, a run without any network
// plays the same levels to the same results as one with its servers, and a locked level is
// reached by winning the ones before it.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <fstream>
#include <future>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/PlayerRecordCodec.h"
#include "platform/engine/assets.h"
#include "platform/store/atomic_file.h"
#include "scenes/LevelData.h"
#include "support/LocalHttpServer.h"
#include "support/TempFolder.h"
#include "support/WildpawTool.h"

namespace {

constexpr double kLevelLimit = 15 * 60;  // game time a level may take [Units: s]

// A run that hangs ends here, inside the test's own time limit, so its output is seen.
constexpr const char* kRunLimit = "500";

// A 2 x 2 RGBA PNG, the catalogue's one icon.
const std::vector<uint8_t> kIcon = {
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44,
    0x52, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x02, 0x08, 0x06, 0x00, 0x00, 0x00, 0x72,
    0xb6, 0x0d, 0x24, 0x00, 0x00, 0x00, 0x0e, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9c, 0x63, 0x60,
    0xf8, 0x0f, 0x85, 0x30, 0x06, 0x00, 0x43, 0xce, 0x07, 0xf9, 0xf7, 0xa2, 0xe2, 0xef, 0x00,
    0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};

bool ReadText(const std::string& path, std::string& out) {
    std::ifstream in(path);
    out.assign(std::istreambuf_iterator<char>(in), {});
    return static_cast<bool>(in) || !out.empty();
}

struct BotRun {
    Outcome outcome;
    std::vector<nlohmann::json> levels;  // the JSON lines, one a level
    std::string log;
};

// `wildpaw --headless` with `args` in `folder`; `prefix` goes before the binary (e.g. a
// command that takes the network away).
BotRun Autoplay(const TempFolder& folder, const std::string& args, const std::string& prefix = "") {
    const std::string log = folder.file("run.log");
    const std::string err = folder.file("stderr.txt");
    // In its own folder with a relative data folder, so that the log reads the same for a
    // replay in another folder.
    const CommandResult run =
        RunCommand("cd " + folder.path() + " && timeout " + kRunLimit + " " + prefix +
                   std::string(WILDPAW_BINARY) + " --headless --data-dir data --log " + log + " " +
                   args + " 2>" + err);
    BotRun r;
    r.outcome = {run.exit_code, run.out, {}};
    std::ifstream e(err);
    r.outcome.err.assign(std::istreambuf_iterator<char>(e), {});
    std::ifstream l(log);
    r.log.assign(std::istreambuf_iterator<char>(l), {});
    size_t start = 0;
    while (start < run.out.size()) {
        size_t end = run.out.find('\n', start);
        if (end == std::string::npos) end = run.out.size();
        if (end > start)
            r.levels.push_back(nlohmann::json::parse(run.out.substr(start, end - start)));
        start = end + 1;
    }
    return r;
}

std::string Figures(const BotRun& r) {
    return r.outcome.out + r.outcome.err;
}

// No network at all: a network namespace of its own, with only a loopback that is down.
std::string WithoutNetwork() {
    return geteuid() == 0 ? "unshare --net " : "unshare --net --map-root-user ";
}

// Every level won within its limit, as a JSON line each.
void ExpectEveryLevelWon(const BotRun& r) {
    const int64_t levels = LevelLoader::ShippedLevelCount();
    ASSERT_GT(levels, 0);
    ASSERT_EQ(r.outcome.exit_code, 0) << Figures(r);
    ASSERT_EQ(static_cast<int64_t>(r.levels.size()), levels) << Figures(r);
    for (int64_t i = 0; i < levels; ++i) {
        const nlohmann::json& level = r.levels[static_cast<size_t>(i)];
        EXPECT_EQ(level["level"], i + 1);
        EXPECT_EQ(level["won"], true) << level.dump();
        EXPECT_LE(level["game_time"].get<double>(), kLevelLimit) << level.dump();
        EXPECT_GT(level["coins_won"].get<int>(), 0) << level.dump();
    }
}

TEST(Autoplay, WinsEveryShippedLevelOnSeedOneAndTheRunReplays) {
    TempFolder played;
    // The catalogue on a closed port: a refused connection answers in the next frame, so
    // the replay sees it when the recording did.
    const BotRun a = Autoplay(played,
                              "--autoplay --seed 1 --catalogue-url http://127.0.0.1:9/ "
                              "--record " +
                                  played.file("run.replay"));
    ExpectEveryLevelWon(a);
    for (const nlohmann::json& level : a.levels)
        std::printf("autoplay seed 1: %s\n", level.dump().c_str());  // the figures
    // A first play: the tutorial was gone through to its end, not skipped.
    EXPECT_NE(a.log.find("tutriol end"), std::string::npos);
    // What the bot reported is what the game stored.
    auto store = [](const TempFolder& f, const char* command) {
        return Wildpaw(std::string(command) + " --data-dir " + f.path() + "/data", f).out;
    };
    EXPECT_EQ(nlohmann::json::parse(store(played, "save show"))["PlayerGold"],
              a.levels.back()["coins"]);

    // Played back without the bot, from a fresh folder: the same log, save file and settings.
    TempFolder again;
    const BotRun replayed = Autoplay(again, "--replay " + played.file("run.replay"));
    ASSERT_EQ(replayed.outcome.exit_code, 0) << replayed.outcome.err;
    EXPECT_TRUE(replayed.levels.empty()) << "the bot played the replay";
    EXPECT_EQ(replayed.log, a.log);
    EXPECT_EQ(store(again, "save show"), store(played, "save show"));
    EXPECT_EQ(store(again, "prefs list"), store(played, "prefs list"));
}

// Online: the remote settings and the catalogue (with its icons) come from a local server.
// Offline: a network namespace with nothing but a loopback that is down, every address at
// its default. The same levels to the same results.
TEST(Autoplay, PlaysTheSameLevelsToTheSameResultsWithoutANetwork) {
    LocalHttpServer server;
    std::string settings;
    ASSERT_TRUE(ReadText(wp::assets_path() + "/remote_config.json", settings));
    server.serve("/settings.json", {.body = settings});
    server.serve("/icon.png", {.body = std::string(kIcon.begin(), kIcon.end())});
    server.serve("/catalogue.json",
                 {.body = R"({"Version":1,"AppsList-Android":[{"AppTitle":"Other game",)"
                          R"("Id":"com.example.other","IconUrl":")" +
                          server.url("/icon.png") + R"("}]})"});
    TempFolder online, offline;
    auto with = std::async(std::launch::async, [&] {
        return Autoplay(online, "--autoplay --seed 1 --remote-config " +
                                    server.url("/settings.json") + " --catalogue-url " +
                                    server.url("/catalogue.json"));
    });
    auto without = std::async(std::launch::async, [&] {
        return Autoplay(offline, "--autoplay --seed 1", WithoutNetwork());
    });
    const BotRun a = with.get();
    const BotRun b = without.get();
    ExpectEveryLevelWon(a);
    EXPECT_EQ(server.requests("/settings.json"), 1);
    EXPECT_GE(server.requests("/catalogue.json"), 1);
    EXPECT_NE(a.log.find("MoreAppsPage: Descriptor downloaded"), std::string::npos);
    ExpectEveryLevelWon(b);
    EXPECT_NE(b.log.find("MoreAppsPage: WWW error"), std::string::npos)
        << "the offline run reached the catalogue";
    ASSERT_EQ(b.levels.size(), a.levels.size());
    for (size_t i = 0; i < a.levels.size(); ++i) {
        EXPECT_EQ(b.levels[i]["level"], a.levels[i]["level"]);
        EXPECT_EQ(b.levels[i]["won"], a.levels[i]["won"]) << b.levels[i].dump();
    }
}

// --level 2 on a new install: level 2 is locked, so level 1 is won first; with coins to
// spare, the bot buys a character on its way through the selection.
TEST(Autoplay, ReachesALockedLevelAndBuysACharacterItCanAfford) {
    TempFolder folder;
    const std::string data = folder.path() + "/data";
    std::filesystem::create_directories(data);
    ASSERT_EQ(
        Wildpaw("--headless --scene MainMenu --seconds 1 --data-dir " + data, folder).exit_code, 0);
    std::vector<uint8_t> bytes;
    std::string error;
    const std::string save = data + "/" + PlayerRecordCodec::kFileName;
    ASSERT_TRUE(wp::read_file(save, bytes, &error)) << error;
    PlayerDataSerializeable record;
    ASSERT_TRUE(PlayerRecordCodec::Decode(bytes, record));
    record.PlayerGold = 100000;
    PlayerRecordCodec::Encode(record, bytes);
    ASSERT_TRUE(wp::write_file_atomic(save, bytes));

    const BotRun r = Autoplay(folder, "--autoplay --seed 2 --level 2");
    ASSERT_EQ(r.outcome.exit_code, 0) << Figures(r);
    ASSERT_EQ(r.levels.size(), 2u) << Figures(r);
    EXPECT_EQ(r.levels[0]["level"], 1);
    EXPECT_EQ(r.levels[1]["level"], 2);
    EXPECT_EQ(r.levels[1]["won"], true);
    EXPECT_NE(r.outcome.err.find("autoplay: bought a character"), std::string::npos)
        << r.outcome.err;
}

TEST(Autoplay, LevelNeedsTheBotAndAShippedLevel) {
    TempFolder folder;
    const std::string data = " --seconds 1 --data-dir " + folder.path();
    EXPECT_EQ(Wildpaw("--headless --level 2" + data, folder).exit_code, 2);
    const std::string past = std::to_string(LevelLoader::ShippedLevelCount() + 1);
    const Outcome r = Wildpaw("--headless --autoplay --level " + past + data, folder);
    EXPECT_EQ(r.exit_code, 2);
    EXPECT_NE(r.err.find("a level from 1 to"), std::string::npos) << r.err;
}

}  // namespace
