// The bot of `wildpaw --autoplay` plays the real binary headless from the start-up scene, as
// a player would: every shipped level is won on seed 1 within its game-time limit, without
// a network too, the recorded run replays to the same log, save file and settings, and a
// locked level is reached by winning the ones before it.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <fstream>
#include <future>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/PlayerRecordCodec.h"
#include "platform/store/atomic_file.h"
#include "scenes/LevelData.h"
#include "support/TempFolder.h"
#include "support/WildpawTool.h"

namespace {

constexpr double kLevelLimit = 15 * 60;  // game time a level may take [Units: s]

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
        RunCommand("cd " + folder.path() + " && " + prefix + std::string(WILDPAW_BINARY) +
                   " --headless --data-dir data --log " + log + " " + args + " 2>" + err);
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

TEST(Autoplay, WinsEveryShippedLevelOnSeedOneWithAndWithoutANetwork) {
    TempFolder online, offline;
    std::filesystem::create_directories(online.path() + "/data");
    std::filesystem::create_directories(offline.path() + "/data");
    // Both at once: each takes a while under the sanitizers.
    auto with = std::async(std::launch::async, [&] {
        return Autoplay(online,
                        "--autoplay --seed 1 --catalogue-url http://127.0.0.1:9/ --record " +
                            online.file("run.replay"));
    });
    auto without = std::async(std::launch::async, [&] {
        return Autoplay(offline, "--autoplay --seed 1", WithoutNetwork());
    });
    const BotRun a = with.get();
    const BotRun b = without.get();

    const int64_t levels = LevelLoader::ShippedLevelCount();
    ASSERT_GT(levels, 0);
    ASSERT_EQ(a.outcome.exit_code, 0) << Figures(a);
    ASSERT_EQ(static_cast<int64_t>(a.levels.size()), levels) << Figures(a);
    for (int64_t i = 0; i < levels; ++i) {
        const nlohmann::json& level = a.levels[static_cast<size_t>(i)];
        std::printf("autoplay seed 1: %s\n", level.dump().c_str());  // the figures per level
        EXPECT_EQ(level["level"], i + 1);
        EXPECT_EQ(level["won"], true) << level.dump();
        EXPECT_LE(level["game_time"].get<double>(), kLevelLimit) << level.dump();
        EXPECT_GT(level["coins_won"].get<int>(), 0) << level.dump();
    }
    // A first play: the tutorial was gone through to its end, not skipped.
    EXPECT_NE(a.log.find("tutriol end"), std::string::npos);
    // What the bot reported is what the game stored.
    const Outcome saved = Wildpaw("save show --data-dir " + online.path() + "/data", online);
    const nlohmann::json record = nlohmann::json::parse(saved.out);
    EXPECT_EQ(record["PlayerGold"], a.levels.back()["coins"]);

    // Offline: the same levels to the same result.
    ASSERT_EQ(b.outcome.exit_code, 0) << Figures(b);
    ASSERT_EQ(b.levels.size(), a.levels.size()) << Figures(b);
    for (size_t i = 0; i < a.levels.size(); ++i) {
        EXPECT_EQ(b.levels[i]["level"], a.levels[i]["level"]);
        EXPECT_EQ(b.levels[i]["won"], a.levels[i]["won"]) << b.levels[i].dump();
    }
    EXPECT_NE(b.log.find("MoreAppsPage: WWW error"), std::string::npos)
        << "the offline run reached the catalogue";

    // The recorded run played back without the bot, from a fresh folder: the same log,
    // save file and settings.
    TempFolder again;
    const BotRun replayed = Autoplay(again, "--replay " + online.file("run.replay"));
    ASSERT_EQ(replayed.outcome.exit_code, 0) << replayed.outcome.err;
    EXPECT_TRUE(replayed.levels.empty()) << "the bot played the replay";
    EXPECT_EQ(replayed.log, a.log);
    auto store = [](const TempFolder& f, const char* command) {
        return Wildpaw(std::string(command) + " --data-dir " + f.path() + "/data", f).out;
    };
    EXPECT_EQ(store(again, "save show"), store(online, "save show"));
    EXPECT_EQ(store(again, "prefs list"), store(online, "prefs list"));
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

TEST(Autoplay, LevelNeedsTheBot) {
    TempFolder folder;
    EXPECT_EQ(
        Wildpaw("--headless --level 2 --seconds 1 --data-dir " + folder.path(), folder).exit_code,
        2);
}

}  // namespace
