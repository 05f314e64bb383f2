// The player data store: first start, loading, merging the authoring list, rebuilding from
// unreadable files, and crash-safe saving.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <csignal>
#include <fstream>

#include "core/PlayerData.h"
#include "core/PlayerDataController.h"
#include "core/PlayerRecordCodec.h"
#include "platform/engine/engine.h"
#include "platform/store/atomic_file.h"
#include "platform/store/debug_log.h"
#include "platform/store/persistent_data.h"
#include "support/TempFolder.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;

std::vector<DataContainerPlayer> Characters(int count) {
    std::vector<DataContainerPlayer> list;
    list.reserve(static_cast<size_t>(count));
    // The name is appended, not `"c" + std::to_string(i)`: GCC 12 at -O3 reports a false
    // -Wrestrict for a literal plus a temporary string.
    for (int i = 0; i < count; ++i)
        list.push_back({std::string("c").append(std::to_string(i)), i, 100 * i, 10.0f + i, 20.5f,
                        30, 40, i > 0});
    return list;
}

std::vector<uint8_t> ReadAll(const std::string& path) {
    std::vector<uint8_t> bytes;
    wp::read_file(path, bytes, nullptr);
    return bytes;
}

class PlayerStore : public ::testing::Test {
protected:
    PlayerStore() { wp::set_persistent_data_path(folder.path()); }

    // Creates the store object as the main menu would: authoring data and store on one
    // object, awake (and so Load) at the end of the build.
    PlayerDataController* CreateStore(int characters, int gold = 250) {
        wp::ObjectTemplate tpl{
            "PlayerDataController", [&](wp::GameObject& root) {
                root.add_component_with<PlayerData>([&](PlayerData& d) {
                    d.PlayerGold = gold;
                    d.PlayerList = Characters(characters);
                });
                root.add_component_with<PlayerDataController>(
                    [&root](PlayerDataController& c) { c.PlayerDataObject = &root; });
            }};
        return engine.instantiate(tpl)->get_component<PlayerDataController>();
    }

    std::string SavePath() const { return folder.path() + "//GameState.Gd"; }

    TempFolder folder;
    wp::Engine engine;
    wp::LogCapture log;
};

TEST_F(PlayerStore, FirstStartBuildsTheRecordFromTheAuthoringListAndWritesIt) {
    PlayerDataController* store = CreateStore(5, 250);
    ASSERT_EQ(PlayerDataController::Instance.get(), store);
    const PlayerDataSerializeable& r = store->playerData;
    EXPECT_EQ(r.PlayerGold, 250);
    EXPECT_EQ(r.CurrentSelectedPlayer, 0);
    ASSERT_EQ(r.PlayerList.Count(), 5);
    EXPECT_FALSE(r.PlayerList[0].isLocked);
    EXPECT_TRUE(r.PlayerList[4].isLocked);
    EXPECT_EQ(r.PlayerList[3].UnlockPrice, 300);
    EXPECT_FLOAT_EQ(r.PlayerList[2].Health, 12.0f);

    PlayerDataSerializeable on_disk;
    ASSERT_TRUE(PlayerRecordCodec::Decode(ReadAll(SavePath()), on_disk));
    EXPECT_EQ(on_disk.PlayerGold, 250);
    EXPECT_EQ(on_disk.PlayerList.Count(), 5);
    EXPECT_EQ(on_disk.PlayerList.capacity(), 8);
    EXPECT_FALSE(log.contains("Path " + folder.path() + "//GameState.Gd"));  // nothing was read
}

TEST_F(PlayerStore, LoadReadsTheFileAndLogsItsPath) {
    CreateStore(5)->playerData.PlayerGold = 1234;
    PlayerDataController::Instance->Save();
    PlayerDataController* again = CreateStore(5);
    EXPECT_EQ(again->playerData.PlayerGold, 1234);
    EXPECT_TRUE(log.contains("Path " + folder.path() + "//GameState.Gd"));
}

TEST_F(PlayerStore, CharactersAddedToTheAuthoringListAreAppendedWithoutTouchingStoredOnes) {
    PlayerDataController* first = CreateStore(5);
    first->playerData.PlayerList[2].UnlockPrice = 999;
    first->playerData.PlayerList[1].isLocked = false;
    first->Save();
    const std::vector<uint8_t> saved = ReadAll(SavePath());

    PlayerDataController* grown = CreateStore(7);
    const auto& list = grown->playerData.PlayerList;
    ASSERT_EQ(list.Count(), 7);
    EXPECT_EQ(list[2].UnlockPrice, 999);
    EXPECT_FALSE(list[1].isLocked);
    EXPECT_EQ(list[5].UnlockPrice, 500);
    EXPECT_EQ(list[6].ID, 6);
    // The merge reaches the file only with the next Save.
    EXPECT_EQ(ReadAll(SavePath()), saved);
    grown->Save();
    PlayerDataSerializeable on_disk;
    ASSERT_TRUE(PlayerRecordCodec::Decode(ReadAll(SavePath()), on_disk));
    EXPECT_EQ(on_disk.PlayerList.Count(), 7);
}

TEST_F(PlayerStore, AFileWithMoreCharactersThanTheAuthoringListKeepsThemAll) {
    CreateStore(5);
    EXPECT_EQ(CreateStore(3)->playerData.PlayerList.Count(), 5);
}

TEST_F(PlayerStore, UnreadableFilesAreReplacedByTheAuthoringRecord) {
    std::vector<uint8_t> valid;
    {
        PlayerDataController* store = CreateStore(5);
        store->playerData.PlayerGold = 7777;
        PlayerRecordCodec::Encode(store->playerData, valid);
    }
    const struct {
        const char* what;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"empty", {}},
        {"truncated", std::vector<uint8_t>(valid.begin(), valid.begin() + 100)},
        {"foreign", std::vector<uint8_t>{'P', 'K', 3, 4, 0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(wp::write_file_atomic(SavePath(), c.bytes).ok);
        PlayerDataController* store = CreateStore(5, 250);
        EXPECT_EQ(store->playerData.PlayerGold, 250);
        PlayerDataSerializeable on_disk;
        ASSERT_TRUE(PlayerRecordCodec::Decode(ReadAll(SavePath()), on_disk));
        EXPECT_EQ(on_disk.PlayerGold, 250);
    }
}

TEST_F(PlayerStore, AFailedSaveLeavesThePreviousFileWholeAndReportsTheFailure) {
    PlayerDataController* store = CreateStore(5);
    store->playerData.PlayerGold = 500;
    store->Save();
    const std::vector<uint8_t> before = ReadAll(SavePath());

    // A file-size limit below the record's size makes the write fail part-way, as a full
    // disk would.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit old_limit{};
    getrlimit(RLIMIT_FSIZE, &old_limit);
    rlimit small = old_limit;
    small.rlim_cur = 64;
    setrlimit(RLIMIT_FSIZE, &small);
    store->playerData.PlayerGold = 900;
    EXPECT_THROW(store->Save(), std::runtime_error);
    setrlimit(RLIMIT_FSIZE, &old_limit);
    std::signal(SIGXFSZ, SIG_DFL);

    EXPECT_EQ(ReadAll(SavePath()), before);
    EXPECT_EQ(store->playerData.PlayerGold, 900);  // the record keeps its new value
    for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
        EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos);
}

TEST_F(PlayerStore, ASaveFailureInsideAHookSkipsTheRestOfThatCallWithOneErrorLine) {
    PlayerDataController* store = CreateStore(5);
    wp::set_persistent_data_path(folder.path() + "/missing-folder");
    struct Payer : wp::Component {
        bool after_save = false;
        void start() override {
            PlayerDataController::Instance->playerData.PlayerGold += 10;
            PlayerDataController::Instance->Save();
            after_save = true;
        }
    };
    Payer* payer = engine.create_object("Payer")->add_component<Payer>();
    engine.run_frame(kFrame);
    EXPECT_FALSE(payer->after_save);
    EXPECT_EQ(log.error_count(), 1);
    EXPECT_TRUE(log.has_error_containing("saving the player record failed"));
    EXPECT_EQ(store->playerData.PlayerGold, 260);
}

TEST_F(PlayerStore, TheStoreSurvivesSceneChanges) {
    engine.add_scene("A", [](wp::Scene&) {});
    engine.add_scene("B", [](wp::Scene&) {});
    engine.load_scene("A");
    engine.run_frame(kFrame);
    PlayerDataController* store = CreateStore(5);
    engine.load_scene("B");
    engine.run_frame(kFrame);
    EXPECT_TRUE(PlayerDataController::Instance.alive());
    EXPECT_EQ(PlayerDataController::Instance.get(), store);
}

}  // namespace
