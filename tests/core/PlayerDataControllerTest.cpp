// The player data store: first start, loading, merging the authoring list, keeping and
// replacing unreadable files, the backup, and crash-safe saving.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>

#include "core/PlayerData.h"
#include "core/PlayerDataController.h"
#include "core/PlayerRecordCodec.h"
#include "platform/engine/engine.h"
#include "platform/store/atomic_file.h"
#include "platform/store/debug_log.h"
#include "platform/store/persistent_data.h"
#include "support/FaultLines.h"
#include "support/Frame.h"
#include "support/TempFolder.h"

namespace {

// Every value follows from the index, so the tests can work out what to expect: character 3 costs
// 100 * 3 = 300, character 2 has health 10 + 2 = 12, and all but character 0 start locked.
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

// The outcome of the read is not reported here; a file that fails to read shows up only in the
// caller's comparison or decode.
std::vector<uint8_t> ReadAll(const std::string& path) {
    std::vector<uint8_t> bytes;
    wp::read_file(path, bytes, nullptr);
    return bytes;
}

// Runs `body` without root's right to open any file: in a child process that has dropped
// to the unprivileged user when the tests run as root, in place otherwise. True when every
// check in it passed.
template <class Body>
bool AsUnprivilegedUser(const std::string& folder, Body body) {
    // Without root the file modes already bind this process, so no child is needed. HasFailure
    // covers the whole test so far, including checks made before the call.
    if (geteuid() != 0) {
        body();
        return !::testing::Test::HasFailure();
    }
    constexpr uid_t kNobody = 65534;
    // The folder changes owner so that the child can create and rename files in it. The files
    // already inside keep theirs.
    if (chown(folder.c_str(), kNobody, kNobody) != 0) return false;
    // The child works on its own copy of the fixture, the engine and the log; nothing it changes
    // in memory is seen by the parent, only what it does on disk.
    const pid_t child = fork();
    if (child == 0) {
        // The group goes first: once the user ID is dropped, the process no longer has the right
        // to change its group.
        if (setgid(kNobody) != 0 || setuid(kNobody) != 0) _exit(2);
        body();
        // Leaving by _exit keeps the child from running the rest of the test and the fixture's
        // destructors a second time. Its failed checks are recorded only in its own memory, so the
        // exit status carries the verdict to the parent.
        _exit(::testing::Test::HasFailure() ? 1 : 0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    // A child ended by a signal has no exit status to trust, so it counts as failed too.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Runs the store against a data folder of its own. A test prepares files there, calls CreateStore
// to play a start of the game, and then looks at the record in memory, the files on disk and the
// captured log. Gold serves as the marker for which source a record came from, so tests give the
// save, the backup and the authoring data different amounts.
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
                // The store is told where the authoring data is while it is being configured,
                // before its awake runs Load, which needs that data for a first start and for the
                // merge.
                root.add_component_with<PlayerDataController>(
                    [&root](PlayerDataController& c) { c.PlayerDataObject = &root; });
            }};
        // A second call within a test stands for the next start of the game: the new store loads
        // whatever the folder holds by then.
        return engine.instantiate(tpl)->get_component<PlayerDataController>();
    }

    // The double slash is part of the path as the store logs it, and tests compare those lines
    // letter by letter; the file system reads it as a single one.
    std::string SavePath() const { return folder.path() + "//GameState.Gd"; }
    std::string BackupPath() const { return SavePath() + ".bak"; }

    // The files kept aside as unreadable, oldest first.
    std::vector<std::string> Unreadable() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
            const std::string name = entry.path().filename().string();
            // The prefix is matched against the bare name, but the full path is kept so that
            // callers can open the entry directly.
            if (name.rfind("GameState.Gd.unreadable-", 0) == 0) names.push_back(entry.path());
        }
        // By time, and within one second by number: "...Z", "...Z-2", "...Z-3".
        const auto key = [](const std::string& name) {
            const size_t z = name.rfind('Z');
            // A name ending in "Z" is the first of its second and counts as 1; for "...Z-2" the
            // text from z + 2 on is "2". Comparing numbers matters from ten on, since as text
            // "Z-10" would come before "Z-2".
            const int n = z + 1 < name.size() ? std::stoi(name.substr(z + 2)) : 1;
            return std::pair{name.substr(0, z), n};
        };
        // A directory is listed in no particular order, so callers that take back() as the newest
        // depend on this sort.
        std::sort(names.begin(), names.end(),
                  [&](const std::string& a, const std::string& b) { return key(a) < key(b); });
        return names;
    }

    // Writes a record straight to the given path without going through a store, so a test can set
    // up the save and the backup independently. It returns void because ASSERT_TRUE needs that,
    // and a failure there ends only this helper, not the test.
    void WriteRecord(const std::string& path, int gold, int characters = 5) {
        PlayerDataSerializeable record;
        record.PlayerGold = gold;
        for (int i = 0; i < characters; ++i) record.PlayerList.Add({i, i, 1, 2, 3, 4, false});
        std::vector<uint8_t> bytes;
        PlayerRecordCodec::Encode(record, bytes);
        ASSERT_TRUE(wp::write_file_atomic(path, bytes).ok);
    }

    // A data folder that cannot be made: a file stands where its parent would be.
    std::string UnmakeableFolder() {
        // A path that leads through a regular file fails for every user, root included, which a
        // folder made read-only would not.
        std::ofstream(folder.file("not-a-folder")) << "x";
        return folder.file("not-a-folder") + "/data";
    }

    // Decodes the file itself rather than asking the store, so it shows what was really written.
    // The check is an EXPECT because ASSERT cannot be used in a function that returns a value;
    // after a failed decode the result means nothing.
    int GoldOnDisk(const std::string& path) {
        PlayerDataSerializeable on_disk;
        EXPECT_TRUE(PlayerRecordCodec::Decode(ReadAll(path), on_disk)) << path;
        return on_disk.PlayerGold;
    }

    // The folder is declared first, so it is built before the constructor body passes on its path
    // and destroyed last, after the engine and everything living in it.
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
    // Characters() locks every index above 0, so the first and last entries show that the lock
    // flag is taken over per character and not set alike for all.
    EXPECT_TRUE(r.PlayerList[4].isLocked);
    EXPECT_EQ(r.PlayerList[3].UnlockPrice, 300);
    EXPECT_FLOAT_EQ(r.PlayerList[2].Health, 12.0f);

    PlayerDataSerializeable on_disk;
    ASSERT_TRUE(PlayerRecordCodec::Decode(ReadAll(SavePath()), on_disk));
    EXPECT_EQ(on_disk.PlayerGold, 250);
    EXPECT_EQ(on_disk.PlayerList.Count(), 5);
    // Checked after decoding: the room the list has grown to, 8 for five items, has to survive the
    // file along with the items.
    EXPECT_EQ(on_disk.PlayerList.capacity(), 8);
    EXPECT_FALSE(log.contains("Path " + folder.path() + "//GameState.Gd"));  // nothing was read
}

TEST_F(PlayerStore, LoadReadsTheFileAndLogsItsPath) {
    // The change is in memory only until Save. As the second store is again given 250 as its
    // authoring gold, finding 1234 there shows that the file took precedence.
    CreateStore(5)->playerData.PlayerGold = 1234;
    PlayerDataController::Instance->Save();
    PlayerDataController* again = CreateStore(5);
    EXPECT_EQ(again->playerData.PlayerGold, 1234);
    EXPECT_TRUE(log.contains("Path " + folder.path() + "//GameState.Gd"));
}

TEST_F(PlayerStore, CharactersAddedToTheAuthoringListAreAppendedWithoutTouchingStoredOnes) {
    PlayerDataController* first = CreateStore(5);
    // Both edits differ from what the authoring list says for these characters (price 200,
    // locked), so a merge that overwrote stored entries would be noticed.
    first->playerData.PlayerList[2].UnlockPrice = 999;
    first->playerData.PlayerList[1].isLocked = false;
    first->Save();
    const std::vector<uint8_t> saved = ReadAll(SavePath());

    PlayerDataController* grown = CreateStore(7);
    const auto& list = grown->playerData.PlayerList;
    ASSERT_EQ(list.Count(), 7);
    EXPECT_EQ(list[2].UnlockPrice, 999);
    EXPECT_FALSE(list[1].isLocked);
    // Only indexes 5 and 6 are new, and they come from the authoring list: 100 * 5 = 500.
    EXPECT_EQ(list[5].UnlockPrice, 500);
    EXPECT_EQ(list[6].ID, 6);
    // The merge reaches the file only with the next Save.
    EXPECT_EQ(ReadAll(SavePath()), saved);
    grown->Save();
    PlayerDataSerializeable on_disk;
    ASSERT_TRUE(PlayerRecordCodec::Decode(ReadAll(SavePath()), on_disk));
    EXPECT_EQ(on_disk.PlayerList.Count(), 7);
}

TEST_F(PlayerStore, AppendingAfterACounterAtTheLargestIntWrapsIt) {
    // Another writer's file may carry any counter; the appends of the merge wrap it the way
    // that writer's own list does.
    PlayerDataSerializeable record;
    std::vector<PlayerDefaultData> five;
    five.reserve(5);
    for (int i = 0; i < 5; ++i) five.push_back({i, 10 * i, 1, 2, 3, 4, true});
    // The list is full, five items in room for five, and its counter stands at the largest int, so
    // the very first append must both grow the list and wrap the counter.
    record.PlayerList = RecordList<PlayerDefaultData>(five, 5, std::numeric_limits<int32_t>::max());
    std::vector<uint8_t> bytes;
    PlayerRecordCodec::Encode(record, bytes);
    ASSERT_TRUE(wp::write_file_atomic(SavePath(), bytes).ok);

    PlayerDataController* store = CreateStore(7);
    const auto& list = store->playerData.PlayerList;
    ASSERT_EQ(list.Count(), 7);
    // Two characters are appended, 5 and 6: the first takes the counter from the largest int to
    // the smallest, the second adds one more.
    EXPECT_EQ(list.version(), std::numeric_limits<int32_t>::min() + 1);
    // The first append finds no room and doubles it from 5 to 10; the second fits.
    EXPECT_EQ(list.capacity(), 10);
    store->Save();
    PlayerDataSerializeable on_disk;
    ASSERT_TRUE(PlayerRecordCodec::Decode(ReadAll(SavePath()), on_disk));
    // The wrapped counter is written as it is, and saving does not count as a change to the list.
    EXPECT_EQ(on_disk.PlayerList.version(), std::numeric_limits<int32_t>::min() + 1);
    EXPECT_EQ(on_disk.PlayerList.Count(), 7);
}

TEST_F(PlayerStore, AFileWithMoreCharactersThanTheAuthoringListKeepsThemAll) {
    // This first start writes a file with five characters, which the next store meets with an
    // authoring list of three.
    CreateStore(5);
    EXPECT_EQ(CreateStore(3)->playerData.PlayerList.Count(), 5);
}

TEST_F(PlayerStore, UnreadableFilesAreKeptAsideAndReplacedByTheAuthoringRecord) {
    std::vector<uint8_t> valid;
    {
        PlayerDataController* store = CreateStore(5);
        // This amount is never saved; it exists only in the encoded bytes. Were the truncated or
        // the lengthened copy accepted after all, 7777 would appear in place of the default 250.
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
        {"one byte", {0}},
        {"a byte after the end",
         [&] {
             // Everything before the extra byte is a complete record, so this case passes only if
             // the decoder insists that the input ends where the record does.
             auto b = valid;
             b.push_back(0x0B);
             return b;
         }()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(BackupPath());  // the backup is tried first otherwise
        ASSERT_TRUE(wp::write_file_atomic(SavePath(), c.bytes).ok);
        // Cleared for each case, so that the single fault line counted below belongs to this file.
        log.clear();
        PlayerDataController* store = CreateStore(5, 250);
        EXPECT_EQ(store->playerData.PlayerGold, 250);
        EXPECT_EQ(GoldOnDisk(SavePath()), 250);
        // The unreadable bytes are kept under a new name, which the error line gives.
        const std::vector<std::string> kept = Unreadable();
        // An ASSERT, since back() on an empty list is undefined.
        ASSERT_FALSE(kept.empty());
        EXPECT_EQ(ReadAll(kept.back()), c.bytes);
        EXPECT_EQ(testing_support::FaultLines(log), 1);
        const std::string kept_name = std::filesystem::path(kept.back()).filename();
        EXPECT_TRUE(log.has_error_containing("; kept it as " + folder.path() + "//" + kept_name));
        EXPECT_TRUE(
            log.contains("no usable backup save file (there is none); the player record "
                         "starts from the defaults"));
    }
    // Only the newest three are kept.
    const std::vector<std::string> kept = Unreadable();
    // Five files were set aside in turn, so the first two cases, "empty" and "truncated", have
    // been dropped and the oldest one left is case 2. The cases may well fall within one second,
    // where the number after the "Z" alone keeps them in order.
    ASSERT_EQ(kept.size(), 3u);
    EXPECT_EQ(ReadAll(kept[0]), cases[2].bytes);
    EXPECT_EQ(ReadAll(kept[2]), cases[4].bytes);
}

TEST_F(PlayerStore, AFileThatOpensButDoesNotReadIsLoggedThenKeptAside) {
    // A file that opens but whose every read fails, as a failing disk would.
    std::filesystem::create_symlink("/proc/self/mem", SavePath());
    // The read starts at offset 0 of the process's own memory, where nothing is mapped, and that
    // gives the "Input/output error" looked for below.
    CreateStore(5, 250);
    const auto& lines = log.lines();
    const auto path_line = std::find_if(lines.begin(), lines.end(), [&](const wp::LogLine& l) {
        return l.text == "Path " + folder.path() + "//GameState.Gd";
    });
    const auto error_line = std::find_if(lines.begin(), lines.end(), [](const wp::LogLine& l) {
        return l.level == wp::LogLevel::Error;
    });
    // Both searches must have found a line before the positions are compared and the error line is
    // read through its iterator.
    ASSERT_NE(path_line, lines.end());
    ASSERT_NE(error_line, lines.end());
    EXPECT_LT(path_line, error_line);  // opened, "Path", then the failed read
    EXPECT_NE(error_line->text.find("read: Input/output error"), std::string::npos)
        << error_line->text;
    ASSERT_EQ(Unreadable().size(), 1u);
    // The link itself was renamed and not whatever it points to, and it was not replaced by a copy
    // either.
    EXPECT_TRUE(std::filesystem::is_symlink(Unreadable()[0]));
    EXPECT_EQ(GoldOnDisk(SavePath()), 250);
}

TEST_F(PlayerStore, EachSaveKeepsThePreviousFileAsTheBackup) {
    PlayerDataController* store = CreateStore(5, 100);
    EXPECT_FALSE(wp::file_exists(BackupPath()));  // nothing was there to keep
    store->playerData.PlayerGold = 1;
    store->Save();
    // The backup runs one save behind: the save file goes through 100, 1 and 2 while the backup
    // goes from none to 100 and then to 1.
    EXPECT_EQ(GoldOnDisk(BackupPath()), 100);
    store->playerData.PlayerGold = 2;
    store->Save();
    EXPECT_EQ(GoldOnDisk(BackupPath()), 1);
    EXPECT_EQ(GoldOnDisk(SavePath()), 2);
}

TEST_F(PlayerStore, AnUnreadableSaveFallsBackToTheBackupThenToTheDefaults) {
    // Three sources with three amounts: 40 in the backup, 50 in the save and 250 in the authoring
    // data, so the gold alone tells which one was loaded.
    WriteRecord(BackupPath(), 40);
    std::vector<uint8_t> flipped;
    WriteRecord(SavePath(), 50);
    flipped = ReadAll(SavePath());
    flipped[100] ^= 0x10;  // one bit in the root's class name
    ASSERT_TRUE(wp::write_file_atomic(SavePath(), flipped).ok);

    PlayerDataController* store = CreateStore(7, 250);
    EXPECT_EQ(store->playerData.PlayerGold, 40);
    // The backup holds the five characters WriteRecord gives it; the last two come from the
    // authoring list.
    EXPECT_EQ(store->playerData.PlayerList.Count(), 7);  // merged as any loaded record
    EXPECT_TRUE(log.contains("loaded the backup save file " + BackupPath()));
    EXPECT_EQ(GoldOnDisk(SavePath()), 40);  // written back at once
    ASSERT_EQ(Unreadable().size(), 1u);
    EXPECT_EQ(ReadAll(Unreadable()[0]), flipped);

    // Neither reads: the defaults, and a line that says so.
    ASSERT_TRUE(wp::write_file_atomic(SavePath(), flipped).ok);
    // The first byte, 1, is what the expected message names as record type 0x01 at byte 0.
    ASSERT_TRUE(wp::write_file_atomic(BackupPath(), std::vector<uint8_t>{1, 2, 3}).ok);
    log.clear();
    store = CreateStore(5, 250);
    EXPECT_EQ(store->playerData.PlayerGold, 250);
    // One fault line covers the start, even though two files turned out to be unusable.
    EXPECT_EQ(testing_support::FaultLines(log), 1);
    EXPECT_EQ(log.lines().back().text,
              "no usable backup save file (" + BackupPath() +
                  " is not a player record: unexpected record type 0x01 at byte 0); the player "
                  "record starts from the defaults");
}

TEST_F(PlayerStore, ASaveThatIsNotARegularFileIsSetAsideAndTheBackupLoadedAndKept) {
    const std::string save = SavePath();
    const struct {
        const char* what;
        // Run only after the folder has been emptied, because each of them needs the save's name
        // to be free. An ASSERT failing inside ends just the lambda.
        std::function<void()> make;
        const char* reason;
    } cases[] = {
        {"dangling link", [&] { ASSERT_EQ(symlink("gone", save.c_str()), 0); },
         "open: No such file or directory"},
        {"link loop", [&] { ASSERT_EQ(symlink(save.c_str(), save.c_str()), 0); },
         "open: Too many levels of symbolic links"},
        {"link to a folder", [&] { ASSERT_EQ(symlink(folder.path().c_str(), save.c_str()), 0); },
         "not a regular file (a folder)"},
        {"link to a device", [&] { ASSERT_EQ(symlink("/dev/null", save.c_str()), 0); },
         "not a regular file (a device)"},
        {"folder", [&] { ASSERT_EQ(mkdir(save.c_str(), 0755), 0); },
         "not a regular file (a folder)"},
        {"FIFO", [&] { ASSERT_EQ(mkfifo(save.c_str(), 0644), 0); }, "not a regular file (a FIFO)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case begins with an empty folder, so the one file kept aside is its own. A link
        // left there is removed as a link; what it points to is not touched.
        std::filesystem::remove_all(folder.path());
        std::filesystem::create_directory(folder.path());
        WriteRecord(BackupPath(), 40);
        c.make();
        log.clear();

        // Opening a FIFO for reading normally waits until a writer comes, so in that case it is
        // already part of the check that this call returns.
        PlayerDataController* store = CreateStore(5, 250);
        EXPECT_EQ(store->playerData.PlayerGold, 40);
        ASSERT_EQ(testing_support::FaultLines(log), 1);
        // Taking the first line also shows that no "Path" line came before the error, unlike for a
        // file that opens and then fails to read.
        const std::string line = log.lines()[0].text;
        EXPECT_NE(line.find("the save file does not read (cannot read " + save + ": " + c.reason),
                  std::string::npos)
            << line;
        ASSERT_EQ(Unreadable().size(), 1u);
        const std::string kept = std::filesystem::path(Unreadable()[0]).filename();
        EXPECT_NE(line.find("kept it as " + folder.path() + "//" + kept), std::string::npos)
            << line;
        EXPECT_EQ(GoldOnDisk(SavePath()), 40);

        // The next save keeps the backup's record: nothing of the player's is lost.
        store->playerData.PlayerGold = 41;
        // The start above wrote the backup's record back as a regular save file with gold 40, and
        // that file is what this save turns into the new backup.
        store->Save();
        EXPECT_EQ(GoldOnDisk(BackupPath()), 40);
        EXPECT_EQ(GoldOnDisk(SavePath()), 41);
    }
}

TEST_F(PlayerStore, ASaveTheGameCannotOpenIsKeptAndTheNewFileGetsTheUsualMode) {
    WriteRecord(BackupPath(), 40);
    WriteRecord(SavePath(), 50);
    // With mode 0 even the owner cannot open the file, but root still can, which is why the start
    // below runs as the unprivileged user.
    ASSERT_EQ(chmod(SavePath().c_str(), 0), 0);
    // Set before the fork, so the child inherits it and the expected mode does not hang on the
    // umask of whoever runs the tests: 0666 without the bits of 022 is 0644.
    const mode_t old_umask = umask(022);
    EXPECT_TRUE(AsUnprivilegedUser(folder.path(), [&] {
        PlayerDataController* store = CreateStore(5, 250);
        EXPECT_EQ(store->playerData.PlayerGold, 40);
        EXPECT_TRUE(log.has_error_containing("Permission denied"));
        EXPECT_FALSE(log.contains("Path " + folder.path() + "//GameState.Gd"));  // never opened
        struct stat info {};
        ASSERT_EQ(stat(SavePath().c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0644u);
        EXPECT_EQ(GoldOnDisk(SavePath()), 40);
        ASSERT_EQ(Unreadable().size(), 1u);
        // Asking for the mode needs no right to read the file, only access to its folder, so this
        // works on a file with mode 0.
        ASSERT_EQ(stat(Unreadable()[0].c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0u);  // kept as it was
    }));
    // The umask belongs to the whole process and would otherwise carry over into later tests.
    umask(old_umask);
}

TEST_F(PlayerStore, TemporariesLeftByACrashMidSaveAreRemovedAtTheNextStart) {
    const std::string left = SavePath() + ".tmp-a1B2c3";
    const std::string left_backup = BackupPath() + ".tmp-ZZZZZZ";
    // The two names above end in six letters or digits after ".tmp-"; this one has seven, so it is
    // not taken for a leftover of the store and has to stay.
    const std::string other = SavePath() + ".tmp-notours";
    for (const std::string& path : {left, left_backup, other})
        ASSERT_TRUE(wp::write_file_atomic(path, std::vector<uint8_t>{1}).ok);
    CreateStore(5);
    EXPECT_FALSE(std::filesystem::exists(left));
    EXPECT_FALSE(std::filesystem::exists(left_backup));
    EXPECT_TRUE(std::filesystem::exists(other));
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
    // Only the soft limit is lowered, because a process without privileges may raise that again up
    // to the hard one. A record is longer than 64 bytes, so the write cannot complete.
    small.rlim_cur = 64;
    setrlimit(RLIMIT_FSIZE, &small);
    store->playerData.PlayerGold = 900;
    EXPECT_FALSE(store->Save());
    // The limit holds for every file this process writes, the test's own output included, so it is
    // lifted before any check is made.
    setrlimit(RLIMIT_FSIZE, &old_limit);
    std::signal(SIGXFSZ, SIG_DFL);

    EXPECT_EQ(ReadAll(SavePath()), before);
    EXPECT_EQ(testing_support::FaultLines(log), 1);
    EXPECT_TRUE(log.has_error_containing("saving the player record failed: cannot write " +
                                         SavePath() + ": write: File too large"));
    EXPECT_EQ(store->playerData.PlayerGold, 900);  // the record keeps its new value
    for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
        EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos);
}

// A failed save is no reason to stop what the player did: the caller's later steps (the
// scene load after the play button's save, the coin animation after a payment) still run.
// Saves whose write fails keep pointing the backup at the last good file, leaving nothing
// behind; a data folder removed during play is made again by the next save.
TEST_F(PlayerStore, FailedSavesLeaveNoTemporariesAndARemovedFolderIsMadeAgain) {
    PlayerDataController* store = CreateStore(5);
    store->playerData.PlayerGold = 300;
    ASSERT_TRUE(store->Save());
    const std::vector<uint8_t> good = ReadAll(SavePath());
    {
        rlimit old_limit{};
        getrlimit(RLIMIT_FSIZE, &old_limit);
        rlimit small = old_limit;
        small.rlim_cur = 64;
        std::signal(SIGXFSZ, SIG_IGN);
        setrlimit(RLIMIT_FSIZE, &small);
        store->playerData.PlayerGold = 400;
        // Two failures in a row, because the second is the one that could spoil the backup: by
        // then the first has already renewed it.
        EXPECT_FALSE(store->Save());
        EXPECT_FALSE(store->Save());
        setrlimit(RLIMIT_FSIZE, &old_limit);
        std::signal(SIGXFSZ, SIG_DFL);
    }
    EXPECT_EQ(testing_support::FaultLines(log), 1);  // failed saves in a row: said once
    EXPECT_EQ(ReadAll(SavePath()), good);
    // Before the failures the backup held the first start's record with gold 250. The first failed
    // save brought it up to the last good file, gold 300, and the second left it there.
    EXPECT_EQ(ReadAll(BackupPath()), good);
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    // The full listing is compared, so a leftover temporary or a file set aside by mistake would
    // show as well.
    EXPECT_EQ(names, (std::vector<std::string>{"GameState.Gd", "GameState.Gd.bak"}));

    std::filesystem::remove_all(folder.path());
    EXPECT_TRUE(store->Save());
    // The 400 that could not be stored before was still in memory, so the first save that succeeds
    // brings it to disk.
    EXPECT_EQ(GoldOnDisk(SavePath()), 400);
    EXPECT_EQ(testing_support::FaultLines(log), 1);
    EXPECT_TRUE(log.contains("saved the player record again after 2 failures"));
}

TEST_F(PlayerStore, ASaveFailureInsideAHookLetsThatCallGoOnWithOneErrorLine) {
    PlayerDataController* store = CreateStore(5);
    // Redirected only once the store exists, so its first save succeeds and the one made inside
    // the hook is the first to fail.
    wp::set_persistent_data_path(UnmakeableFolder());
    struct Payer : wp::Component {
        bool after_save = false;
        void start() override {
            PlayerDataController::Instance->playerData.PlayerGold += 10;
            PlayerDataController::Instance->Save();
            // Reached only if Save comes back normally; an exception leaving it would skip this
            // line and the flag would stay false.
            after_save = true;
        }
    };
    Payer* payer = engine.create_object("Payer")->add_component<Payer>();
    engine.run_frame(kFrame);
    EXPECT_TRUE(payer->after_save);
    EXPECT_EQ(testing_support::FaultLines(log), 1);
    EXPECT_TRUE(log.has_error_containing("saving the player record failed"));
    // 250 from the authoring data plus the 10 paid in the hook: the payment counts in memory
    // although it was not stored.
    EXPECT_EQ(store->playerData.PlayerGold, 260);
}

TEST_F(PlayerStore, TheStoreSurvivesSceneChangesEvenWhenItsFirstSaveFails) {
    engine.add_scene("A", [](wp::Scene&) {});
    engine.add_scene("B", [](wp::Scene&) {});
    engine.load_scene("A");
    // The frame carries out the scene change, so the store is created while A is open and then has
    // a scene to outlive.
    engine.run_frame(kFrame);
    // Set before the store is created, so that it is the save of the first start, made during
    // Load, that fails. Staying alive across scenes must not depend on that save.
    wp::set_persistent_data_path(UnmakeableFolder());
    PlayerDataController* store = CreateStore(5, 250);
    EXPECT_TRUE(log.has_error_containing("saving the player record failed"));
    engine.load_scene("B");
    engine.run_frame(kFrame);
    // Checked first, because the pointer is compared and the record read below, which makes sense
    // only for a store that still exists.
    ASSERT_TRUE(PlayerDataController::Instance.alive());
    EXPECT_EQ(PlayerDataController::Instance.get(), store);
    EXPECT_EQ(store->playerData.PlayerGold, 250);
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
    // The same object as before, not a new store that has taken its place in the next scene.
    EXPECT_EQ(PlayerDataController::Instance.get(), store);
}

}  // namespace
