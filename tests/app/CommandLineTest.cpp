// The wildpaw command line, run as a user would run it.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <array>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "core/PlayerRecordCodec.h"
#include "platform/store/atomic_file.h"
#include "support/TempFolder.h"

namespace {

struct Result {
    int exit_code;
    std::string out;  // stdout and stderr together
};

Result RunWildpaw(const std::string& args) {
    const std::string command = std::string(WILDPAW_BINARY) + " " + args + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    Result r{-1, {}};
    if (pipe == nullptr) return r;
    std::array<char, 4096> buf{};
    size_t n = 0;
    while ((n = fread(buf.data(), 1, buf.size(), pipe)) > 0) r.out.append(buf.data(), n);
    const int status = pclose(pipe);
    r.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

TEST(CommandLine, HelpListsEveryOptionAndTool) {
    const Result r = RunWildpaw("--help");
    EXPECT_EQ(r.exit_code, 0);
    for (const char* word : {"--headless", "--seconds", "--seed", "--data-dir", "--scene", "--log",
                             "--log-time", "save", "prefs"})
        EXPECT_NE(r.out.find(word), std::string::npos) << word;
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

TEST(CommandLine, SaveShowRefusesFilesThatDoNotRead) {
    TempFolder folder;
    ASSERT_TRUE(wp::write_file_atomic(folder.file("junk"), std::vector<uint8_t>{1, 2, 3}).ok);
    const Result junk = RunWildpaw("save show " + folder.file("junk"));
    EXPECT_NE(junk.exit_code, 0);
    EXPECT_NE(junk.out.find("is not a player save file"), std::string::npos) << junk.out;
    const Result missing = RunWildpaw("save show " + folder.file("absent"));
    EXPECT_NE(missing.exit_code, 0);
    EXPECT_NE(missing.out.find("cannot read"), std::string::npos) << missing.out;
}

TEST(CommandLine, PrefsSetGetAndList) {
    TempFolder folder;
    const std::string dir = " --data-dir " + folder.path();
    EXPECT_EQ(RunWildpaw("prefs" + dir + " set CompleteLevels 3 --int").exit_code, 0);
    EXPECT_EQ(RunWildpaw("prefs" + dir + " set Volume 0.25 --float").exit_code, 0);
    EXPECT_EQ(RunWildpaw("prefs" + dir + " set Name 'Grey Wolf'").exit_code, 0);
    EXPECT_EQ(RunWildpaw("prefs" + dir + " get CompleteLevels").out, "3\n");
    EXPECT_EQ(RunWildpaw("prefs" + dir + " get Name").out, "Grey Wolf\n");
    const Result list = RunWildpaw("prefs" + dir + " list");
    EXPECT_EQ(list.out, "CompleteLevels\tint\t3\nName\tstring\tGrey Wolf\nVolume\tfloat\t0.25\n");
    const Result missing = RunWildpaw("prefs" + dir + " get Nope");
    EXPECT_EQ(missing.exit_code, 1);
    const Result bad = RunWildpaw("prefs" + dir + " set CompleteLevels three --int");
    EXPECT_EQ(bad.exit_code, 2);
    EXPECT_EQ(RunWildpaw("prefs" + dir + " get CompleteLevels").out, "3\n");
}

}  // namespace
