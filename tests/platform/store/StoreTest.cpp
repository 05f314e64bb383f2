// Tests of the persistent store: data folder, atomic file replacement, settings store.
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "platform/store/atomic_file.h"
#include "platform/store/data_folder.h"
#include "platform/store/debug_log.h"
#include "platform/store/settings_store.h"
#include "support/TempFolder.h"
#include "support/WithoutRootAccess.h"

namespace fs = std::filesystem;

namespace {

// A fresh folder per test, removed afterwards.
class StoreFixture : public ::testing::Test {
protected:
    // mkdtemp replaces the six X characters inside the buffer it is given, so the pattern must be
    // a writable string that outlives the call. dir_ takes the name only after the call has
    // succeeded.
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "wildpaw-store-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    // The owner's permission bits go back first, because entries cannot be removed from a folder
    // whose owner may not write to it. The error_code overloads keep a failed cleanup from
    // throwing out of the fixture.
    void TearDown() override {
        std::error_code ec;
        fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(dir_, ec);
    }

    // Joins a name to the test folder without touching the disk, so it also serves for nested
    // paths and for files that must not exist.
    std::string file(const std::string& name) const { return (dir_ / name).string(); }

    // Directory iteration has no defined order, so the names are sorted to allow comparison with a
    // fixed list. Subfolders are listed by name but not entered. Tests use this to notice a
    // temporary file left behind, which no check of the target alone would show.
    std::vector<std::string> folder_entries() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir_)) names.push_back(e.path().filename());
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path dir_;
};

std::vector<uint8_t> bytes_of(std::string_view text) {
    return std::vector<uint8_t>(text.begin(), text.end());
}

// Reads through wp::read_file, so the tests see what the store's own reader returns. A failed read
// is recorded as a test failure but does not stop the test; the caller then gets whatever is in
// data.
std::string read_text(const std::string& path) {
    std::vector<uint8_t> data;
    std::string error;
    EXPECT_TRUE(wp::read_file(path, data, &error)) << error;
    return std::string(data.begin(), data.end());
}

// Sets or unsets an environment variable for one scope and restores it afterwards.
class EnvOverride {
public:
    // A null value unsets the variable, while "" sets it to an empty one; the two are different
    // cases for the code under test. The old value is copied before the change, since the pointer
    // from getenv need not stay valid after setenv.
    EnvOverride(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value != nullptr)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    // A variable that was absent before is unset again rather than left empty, which is why old_
    // is an optional and not a plain string.
    ~EnvOverride() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }

private:
    // Kept as a pointer, not a copy, so the name must outlive the object; the callers pass string
    // literals.
    const char* name_;
    std::optional<std::string> old_;
};

}  // namespace

// Data folder -------------------------------------------------------------------------

TEST(DataFolder, FollowsXdgThenHome) {
    // In the two inputs a null pointer stands for an unset variable and "" for one that is set but
    // empty.
    struct Case {
        const char* xdg;
        const char* home;
        std::string expected;
    };
    // Without either variable the folder is in the current one, named in full, and the
    // note tells the user so.
    const std::string here = (std::filesystem::current_path() / "wildpaw-data").string();
    // The second row shows that a trailing slash is not doubled: "/xdg/data/" gives
    // "/xdg/data/wildpaw". An unset, empty or relative XDG_DATA_HOME falls through to HOME, and an
    // unset or empty HOME falls through to the current folder.
    const Case cases[] = {
        {"/xdg/data", "/home/fox", "/xdg/data/wildpaw"},
        {"/xdg/data/", "/home/fox", "/xdg/data/wildpaw"},
        {nullptr, "/home/fox", "/home/fox/.local/share/wildpaw"},
        {"", "/home/fox", "/home/fox/.local/share/wildpaw"},
        {"relative/dir", "/home/fox", "/home/fox/.local/share/wildpaw"},  // invalid: ignored
        {nullptr, nullptr, here},
        {nullptr, "", here},
    };
    for (const Case& c : cases) {
        // Both overrides live for one round of the loop, so each case starts from the process's
        // real environment and not from the case before.
        EnvOverride xdg("XDG_DATA_HOME", c.xdg);
        EnvOverride home("HOME", c.home);
        const std::string env = std::string("XDG_DATA_HOME=") + (c.xdg ? c.xdg : "(unset)") +
                                " HOME=" + (c.home ? c.home : "(unset)");
        EXPECT_EQ(wp::default_data_folder(), c.expected) << env;
        // The note has text just where the folder falls back to the current one; in the other
        // cases it must be empty, so a caller can show it whenever it is not.
        const std::string note = wp::default_data_folder_note();
        if (c.expected == here)
            EXPECT_NE(note.find(here), std::string::npos) << env << ": " << note;
        else
            EXPECT_EQ(note, "") << env;
    }
}

using DataFolderFixture = StoreFixture;

TEST_F(DataFolderFixture, EnsureFolderCreatesParentsAndAcceptsExisting) {
    // Neither a nor a/b exists yet, so one call has to make three levels. The second call below
    // finds the folder in place, which counts as success and not as an error.
    const std::string nested = file("a/b/c");
    std::string error;
    EXPECT_TRUE(wp::ensure_folder(nested, &error)) << error;
    EXPECT_TRUE(fs::is_directory(nested));
    EXPECT_TRUE(wp::ensure_folder(nested, &error)) << error;
}

TEST_F(DataFolderFixture, EnsureFolderFailsWhereAFileIsInTheWay) {
    // The stream is a temporary, closed at the end of the statement, so the file is complete on
    // disk before the loop starts.
    std::ofstream(file("plain")) << "x";
    // The first path is the file itself, the second has it as a parent. Both must fail with the
    // requested path in the message, so the user can tell which folder was meant.
    for (const std::string& path : {file("plain"), file("plain/sub")}) {
        std::string error;
        EXPECT_FALSE(wp::ensure_folder(path, &error)) << path;
        EXPECT_NE(error.find(path), std::string::npos) << error;
    }
    // An empty path names no folder; it is refused with a message rather than taken as the current
    // folder.
    std::string error;
    EXPECT_FALSE(wp::ensure_folder("", &error));
    EXPECT_FALSE(error.empty());
}

// Atomic file -------------------------------------------------------------------------

using AtomicFile = StoreFixture;

TEST_F(AtomicFile, ReplacesContentAndLeavesNoTemporaryFiles) {
    const std::string path = file("save.dat");
    // Both flush settings must give the same visible result. The second round starts on the empty
    // file left by the first, so it also covers replacing an empty file.
    for (bool flush : {true, false}) {
        SCOPED_TRACE(flush ? "flush" : "no flush");
        // The first content has 21 characters and the second 6, so a write over the old bytes in
        // place would leave a tail of the longer text and fail the comparison below.
        ASSERT_TRUE(wp::write_file_atomic(path, bytes_of("first version, longer"), flush));
        EXPECT_EQ(read_text(path), "first version, longer");
        const wp::WriteResult r = wp::write_file_atomic(path, bytes_of("second"), flush);
        EXPECT_TRUE(r.ok) << r.error;
        EXPECT_TRUE(r.error.empty());
        EXPECT_EQ(read_text(path), "second");
        // Empty data makes an empty file; it does not remove the target or count as a failure.
        ASSERT_TRUE(wp::write_file_atomic(path, {}, flush));
        EXPECT_EQ(read_text(path), "");
        EXPECT_EQ(folder_entries(), std::vector<std::string>{"save.dat"});
    }
}

TEST_F(AtomicFile, KeepsPermissionsOfTheReplacedFile) {
    const std::string path = file("cache.bin");
    ASSERT_TRUE(wp::write_file_atomic(path, bytes_of("a")));
    // Mode 0640 differs from the 0644 a new file gets under the common umask 022, so the check
    // below shows that the mode came from the replaced file.
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    ASSERT_TRUE(wp::write_file_atomic(path, bytes_of("b")));
    EXPECT_EQ(fs::status(path).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

TEST_F(AtomicFile, NewFilesGetTheUsualModeAndTheOwnerCanAlwaysReadTheReplacement) {
    // With umask 027 a new file requested as 0666 gets 0666 & ~027 = 0640. The umask belongs to
    // the whole process, so it is put back at the end of the test.
    const mode_t old_umask = umask(027);
    const std::string path = file("save.dat");
    ASSERT_TRUE(wp::write_file_atomic(path, bytes_of("a")));
    EXPECT_EQ(fs::status(path).permissions(), fs::perms(0640));
    // A file its owner cannot open is not replaced by another such file.
    fs::permissions(path, fs::perms::none);
    ASSERT_TRUE(wp::write_file_atomic(path, bytes_of("b")));
    // The old mode 0000 is kept apart from owner read and write, which are added, giving 0600. Had
    // the old mode been dropped altogether, the umask would have led to 0640 again.
    EXPECT_EQ(fs::status(path).permissions(), fs::perms(0600));
    umask(old_umask);
}

// Runs keep_copy with its third argument true and then false, expecting the same outcome for the
// files either way.
TEST_F(AtomicFile, KeepCopyReplacesTheTargetAndLeavesTheSource) {
    const std::string save = file("save.dat"), backup = file("save.dat.bak");
    ASSERT_TRUE(wp::write_file_atomic(save, bytes_of("first")));
    std::string error;
    ASSERT_TRUE(wp::keep_copy(save, backup, true, &error)) << error;
    // The backup must keep "first" after this write. That holds even if the copy shares its data
    // with the save file, because an atomic write puts a new file under the name instead of
    // changing the old one's bytes.
    ASSERT_TRUE(wp::write_file_atomic(save, bytes_of("second")));
    EXPECT_EQ(read_text(backup), "first");
    ASSERT_TRUE(wp::keep_copy(save, backup, false, &error)) << error;
    EXPECT_EQ(read_text(backup), "second");
    EXPECT_EQ(read_text(save), "second");
    EXPECT_EQ(folder_entries(), (std::vector<std::string>{"save.dat", "save.dat.bak"}));

    // A missing source must be noticed before the target is touched: the earlier backup still
    // reads "second" afterwards, and the message names the source, not the target.
    EXPECT_FALSE(wp::keep_copy(file("missing"), backup, true, &error));
    EXPECT_NE(error.find(file("missing")), std::string::npos) << error;
    EXPECT_EQ(read_text(backup), "second");
}

// A save killed between keeping the backup and replacing the file leaves the two names on
// one file. A rename onto another name of the same file does nothing, so a copy made by
// renaming a new link over the target would leave that link behind.
TEST_F(AtomicFile, KeepCopyOntoTheSameFileLeavesNoTemporary) {
    const std::string save = file("save.dat"), backup = file("save.dat.bak");
    ASSERT_TRUE(wp::write_file_atomic(save, bytes_of("first")));
    // Both names now refer to one file, so the backup already has the right content and the copy
    // has nothing to change, yet it must still report success.
    ASSERT_EQ(::link(save.c_str(), backup.c_str()), 0);
    std::string error;
    ASSERT_TRUE(wp::keep_copy(save, backup, true, &error)) << error;
    EXPECT_EQ(read_text(backup), "first");
    EXPECT_EQ(folder_entries(), (std::vector<std::string>{"save.dat", "save.dat.bak"}));
}

// Four rounds with a limit of 2 force old copies to be pruned twice. The rounds follow each other
// at once, so the chosen names have to differ even when the moves are that close together.
TEST_F(AtomicFile, SetAsideMovesWithCompanionsAndKeepsTheNewest) {
    const std::string db = file("settings.db");
    const std::vector<std::string> companions = {"-wal", "-shm"};
    std::vector<std::string> moved;
    for (int i = 0; i < 4; ++i) {
        std::ofstream(db) << "db" << i;
        // Just the "-wal" companion is created; "-shm" is asked for but absent, and that must not
        // make the move fail.
        std::ofstream(db + "-wal") << "wal" << i;
        std::string error;
        moved.push_back(wp::set_aside(db, "unreadable", 2, &error, companions));
        ASSERT_FALSE(moved.back().empty()) << error;
        // rfind with position 0 can match only at the start of the string, so this is a prefix
        // test. It shows that the copy stays beside the original under a name built from it and
        // the given reason.
        EXPECT_EQ(moved.back().rfind(db + ".unreadable-20", 0), 0u) << moved.back();
        EXPECT_EQ(read_text(moved.back()), "db" + std::to_string(i));
        EXPECT_EQ(read_text(moved.back() + "-wal"), "wal" + std::to_string(i));
        EXPECT_FALSE(fs::exists(db));
        EXPECT_FALSE(fs::exists(db + "-wal"));
    }
    // The two newest are kept, each with its companion.
    EXPECT_EQ(folder_entries().size(), 4u);
    // After rounds 0 to 3 the copies of rounds 2 and 3 remain, two files each, which makes the
    // four entries counted above. A pruned copy must take its companion with it.
    EXPECT_TRUE(fs::exists(moved[2]) && fs::exists(moved[3]));
    EXPECT_FALSE(fs::exists(moved[0]) || fs::exists(moved[0] + "-wal"));

    std::string error;
    // An empty return value means that nothing was moved; the reason is in the error string, with
    // the path.
    EXPECT_EQ(wp::set_aside(file("absent"), "unreadable", 2, &error), "");
    EXPECT_NE(error.find(file("absent")), std::string::npos) << error;
}

TEST_F(AtomicFile, StaleTemporariesOfOneFileAreRemoved) {
    // A name counts as a temporary of save.dat only if it is "save.dat.tmp-" followed by exactly
    // six characters. "short" has five, "Ab12Cd.more" has more, and "other.tmp-Ab12Cd" belongs to
    // another file, so two of the six files go.
    for (const char* name : {"save.dat", "save.dat.tmp-Ab12Cd", "save.dat.tmp-000000",
                             "save.dat.tmp-short", "save.dat.tmp-Ab12Cd.more", "other.tmp-Ab12Cd"})
        std::ofstream(file(name)) << "x";
    EXPECT_EQ(wp::remove_stale_temporaries(file("save.dat")), 2);
    EXPECT_EQ(folder_entries(),
              (std::vector<std::string>{"other.tmp-Ab12Cd", "save.dat", "save.dat.tmp-Ab12Cd.more",
                                        "save.dat.tmp-short"}));
}

TEST_F(AtomicFile, ReadsAreCappedWithoutReadingTheWholeFile) {
    const std::string path = file("big.bin");
    ASSERT_TRUE(wp::write_file_atomic(path, std::vector<uint8_t>(1000, 'x')));
    std::vector<uint8_t> out;
    std::string error;
    // The cap is inclusive: 1000 bytes pass a cap of 1000 and fail one of 999. On failure the
    // output is emptied, so the bytes of the successful read before it cannot be mistaken for the
    // new result.
    EXPECT_TRUE(wp::read_file(path, out, &error, 1000)) << error;
    EXPECT_EQ(out.size(), 1000u);
    EXPECT_FALSE(wp::read_file(path, out, &error, 999));
    EXPECT_TRUE(out.empty());
    EXPECT_NE(error.find("larger than 999 bytes"), std::string::npos) << error;
    // A file that reports no size (as those of /proc do) stops at the cap too.
    EXPECT_FALSE(wp::read_file("/proc/self/maps", out, &error, 16));
    EXPECT_NE(error.find("larger than 16 bytes"), std::string::npos) << error;
    // An endless device is not read at all.
    EXPECT_FALSE(wp::read_file("/dev/zero", out, &error, 1 << 20));
    EXPECT_NE(error.find("not a regular file (a device)"), std::string::npos) << error;
}

TEST_F(AtomicFile, FailureReportsPathAndLeavesOldContent) {
    // The target is a folder: the rename is refused after the data was written.
    const std::string folder = file("occupied");
    fs::create_directory(folder);
    std::ofstream(folder + "/inside") << "keep";
    wp::WriteResult r = wp::write_file_atomic(folder, bytes_of("new"));
    EXPECT_FALSE(r.ok);
    // The result converts to bool with the same meaning as ok, which is what lets other tests pass
    // a write straight to ASSERT_TRUE.
    EXPECT_FALSE(static_cast<bool>(r));
    EXPECT_NE(r.error.find(folder), std::string::npos) << r.error;
    EXPECT_EQ(read_text(folder + "/inside"), "keep");

    // The folder does not exist: the temporary file cannot even be created.
    const std::string missing = file("no/such/folder/save.dat");
    r = wp::write_file_atomic(missing, bytes_of("new"));
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find(missing), std::string::npos) << r.error;
    EXPECT_NE(r.error.find("No such file or directory"), std::string::npos) << r.error;

    // Neither failure leaves anything behind. In the first one the temporary had already been
    // written when the rename was refused, so it has to be removed on that path too.
    EXPECT_EQ(folder_entries(), std::vector<std::string>{"occupied"});
}

TEST_F(AtomicFile, FailedWriteMidwayLeavesOldFileIntact) {
    // A file size limit makes the kernel cut the write short and then refuse it (EFBIG),
    // which works even for root, unlike a read-only folder.
    const std::string path = file("save.dat");
    ASSERT_TRUE(wp::write_file_atomic(path, bytes_of("old content")));
    // At 64 KiB the data is sixteen times the limit of 4096 bytes set below, so the write cannot
    // end before the limit is met.
    const std::vector<uint8_t> big(size_t{64} * 1024, 'x');

    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit small = saved;
    // Only the soft limit is lowered; the hard limit stays as it was, so the process may raise the
    // soft one again without special rights.
    small.rlim_cur = 4096;
    // The default action of SIGXFSZ ends the process. With the signal ignored, the write returns
    // EFBIG instead and the code under test can handle it.
    auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const wp::WriteResult r = wp::write_file_atomic(path, big);
    // The limit holds for the whole process, so it is lifted right after the one call that needs
    // it and before any checks run.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, old_handler);

    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find(path), std::string::npos) << r.error;
    EXPECT_NE(r.error.find("File too large"), std::string::npos) << r.error;
    EXPECT_EQ(read_text(path), "old content");
    EXPECT_EQ(folder_entries(), std::vector<std::string>{"save.dat"});
}

TEST_F(AtomicFile, ReadOnlyFolderRefusesWrite) {
    const std::string path = file("save.dat");
    ASSERT_TRUE(wp::write_file_atomic(path, bytes_of("old")));
    // Read and search permission stay, write permission goes: the old file can still be opened,
    // but no temporary can be created beside it and no name replaced.
    fs::permissions(dir_, fs::perms::owner_read | fs::perms::owner_exec);
    // The lambda bounds the time without root access to the single write, so it is over before the
    // folder's permissions are restored. Root would otherwise pass the permission check and the
    // write would succeed.
    const wp::WriteResult r = [&] {
        const WithoutRootAccess unprivileged;
        return wp::write_file_atomic(path, bytes_of("new"));
    }();
    fs::permissions(dir_, fs::perms::owner_all);
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find("Permission denied"), std::string::npos) << r.error;
    EXPECT_EQ(read_text(path), "old");
}

TEST_F(AtomicFile, ReadFileAndFileExists) {
    const std::string path = file("data.bin");
    // Zero bytes at the start and in the middle, and a 255, show that the data is handled by
    // length and not as text.
    const std::vector<uint8_t> content = {0, 1, 2, 255, 0, 7};
    ASSERT_TRUE(wp::write_file_atomic(path, content, false));
    // The output starts with two stale bytes, so a reader that appended instead of replacing would
    // fail the comparison.
    std::vector<uint8_t> out = {9, 9};
    std::string error;
    EXPECT_TRUE(wp::read_file(path, out, &error)) << error;
    EXPECT_EQ(out, content);
    EXPECT_TRUE(wp::file_exists(path));

    // Missing files and folders are not readable files.
    for (const std::string& bad : {file("missing.bin"), dir_.string()}) {
        // Filled again in each round, so that the emptiness check below proves that the failed
        // read cleared it.
        out = {9};
        EXPECT_FALSE(wp::file_exists(bad)) << bad;
        EXPECT_FALSE(wp::read_file(bad, out, &error)) << bad;
        EXPECT_TRUE(out.empty());
        EXPECT_NE(error.find(bad), std::string::npos) << error;
    }
}

// A failure that repeats every frame must not bury the log; its end is said once.
TEST(DebugLog, ARepeatedFailureIsSaidOnceThenWithACountAndOnceWhenItClears) {
    wp::LogCapture cap;
    wp::RepeatedFailure failure;
    // With no failure before it, cleared returns false and logs nothing; the expected lines below
    // have no entry for this call.
    EXPECT_FALSE(failure.cleared("fine"));
    // Of 1000 failures four are logged: the first, the 10th, the 100th and the 1000th. The number
    // of lines therefore grows with the digits of the count, not with the count.
    for (int i = 0; i < 1000; ++i) failure.failed("disk full");
    EXPECT_TRUE(failure.cleared("fine again"));
    // The clearing above also reset the count, so this run begins again with the plain message and
    // reaches "(10 times)" on its last call.
    for (int i = 0; i < 10; ++i) failure.failed("disk full");
    std::vector<std::string> texts;
    for (const wp::LogLine& l : cap.lines()) texts.push_back(l.text);
    EXPECT_EQ(texts, (std::vector<std::string>{"disk full", "disk full (10 times)",
                                               "disk full (100 times)", "disk full (1000 times)",
                                               "fine again after 1000 failures", "disk full",
                                               "disk full (10 times)"}));
    // Four error lines from the first run and two from the second make six. The seventh line,
    // which says that the failure is over, is not counted as an error.
    EXPECT_EQ(cap.error_count(), 6);
}

// A log file on a disk that takes no more would swallow every later line unseen. The file
// is at the process's file size limit, so it takes no more bytes, as on a full disk.
TEST(DebugLog, ALogFileThatTakesNoMoreGoesOnOnStderrAfterOneLine) {
    TempFolder folder;
    const std::string path = folder.file("full.log");
    constexpr rlim_t kLimit = 1 << 20;
    // The file is filled to exactly 1048576 bytes, the limit set below, so the next appended byte
    // already lies past it. Filling it and opening the sink both come before the limit is lowered.
    std::ofstream(path) << std::string(kLimit, '.');
    ASSERT_TRUE(wp::set_log_sink(wp::LogSink::File, path));
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit small = saved;
    small.rlim_cur = kLimit;
    auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    // googletest catches stderr in a temporary file of its own, which falls under the same size
    // limit; the few lines expected here stay far below it.
    testing::internal::CaptureStderr();
    wp::log("first");
    wp::log_error("second");
    const std::string err = testing::internal::GetCapturedStderr();
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, old_handler);
    // The sink goes back to stderr while the temporary folder still exists, so later log lines do
    // not go to a file that is about to be removed.
    wp::set_log_sink(wp::LogSink::Stderr);
    // The line that met the full file is not lost: "first" follows the notice on stderr. "second"
    // comes without another notice, since the log has already moved over by then.
    EXPECT_EQ(err, "[error] cannot write the log file " + path +
                       ": File too large; the log goes on here\nfirst\n[error] second\n");
}

// Settings store ----------------------------------------------------------------------

class Settings : public StoreFixture {
protected:
    // Returns an owned store, or null after recording a failure. ASSERT macros need a function
    // that returns void, so this one uses EXPECT, and callers that go on to use the store check
    // the pointer themselves. Destroying the result flushes what is pending and closes the
    // connection.
    std::unique_ptr<wp::SettingsStore> open_store() {
        std::string error;
        auto store = wp::SettingsStore::open(db_path(), &error);
        EXPECT_NE(store, nullptr) << error;
        EXPECT_TRUE(error.empty()) << error;
        return store;
    }
    std::string db_path() const { return file("settings.db"); }
};

TEST_F(Settings, RoundTripsEveryKind) {
    auto store = open_store();
    ASSERT_NE(store, nullptr);
    const int ints[] = {0, 1, -1, std::numeric_limits<int>::max(), std::numeric_limits<int>::min()};
    // Besides an ordinary value these are negative zero, the smallest positive float, the largest
    // finite one and infinity, the places where a detour through text or rounding would lose
    // something.
    const float floats[] = {0.1f, -0.0f, 1e-45f, 3.4028235e38f,
                            std::numeric_limits<float>::infinity()};
    // The explicit length 10 keeps the zero byte and the text after it; a string built from the
    // literal alone would end after "nul".
    const std::string strings[] = {"", "plain", "ünïcödé 🐾", std::string("nul\0inside", 10),
                                   std::string(100000, 'z')};
    for (int v : ints) {
        store->set_int("i", v);
        // The fallback 7 is not among the stored values, so a read that failed quietly cannot pass
        // for a correct one.
        EXPECT_EQ(store->get_int("i", 7), v);
    }
    for (float v : floats) {
        store->set_float("f", v);
        const float got = store->get_float("f", 7);
        EXPECT_EQ(got, v);
        // Negative and positive zero compare equal, so the equality above cannot show a lost sign;
        // the sign bit is compared on its own.
        EXPECT_EQ(std::signbit(got), std::signbit(v));
    }
    // NaN is unequal to itself and needs its own check outside the loop. SQLite turns a NaN bound
    // as a number into NULL, so the test also asks that the key still counts as present.
    store->set_float("f", std::numeric_limits<float>::quiet_NaN());
    EXPECT_TRUE(std::isnan(store->get_float("f", 7)));
    EXPECT_TRUE(store->has_key("f"));
    for (const std::string& v : strings) {
        store->set_string("s", v);
        EXPECT_EQ(store->get_string("s", "fallback"), v);
    }
}

TEST_F(Settings, MissingKeysAndOtherKindsReadAsFallback) {
    auto store = open_store();
    ASSERT_NE(store, nullptr);
    // Without an explicit fallback a missing key reads as 0, 0.0f or an empty string.
    EXPECT_EQ(store->get_int("none"), 0);
    EXPECT_EQ(store->get_float("none"), 0.0f);
    EXPECT_EQ(store->get_string("none"), "");
    EXPECT_EQ(store->get_int("none", 5), 5);
    EXPECT_EQ(store->get_float("none", 2.5f), 2.5f);
    EXPECT_EQ(store->get_string("none", "dflt"), "dflt");
    EXPECT_FALSE(store->has_key("none"));

    store->set_int("int", 3);
    store->set_float("float", 1.5f);
    store->set_string("string", "12");  // looks like a number, still a string
    // Reading a key as another kind is an ordinary miss: the fallback comes back, nothing is
    // converted, and no error is logged. The capture starts after the writes and covers the six
    // mismatched reads.
    wp::LogCapture cap;
    EXPECT_EQ(store->get_float("int", -1), -1);
    EXPECT_EQ(store->get_string("int", "x"), "x");
    EXPECT_EQ(store->get_int("float", -1), -1);
    EXPECT_EQ(store->get_string("float", "x"), "x");
    EXPECT_EQ(store->get_int("string", -1), -1);
    EXPECT_EQ(store->get_float("string", -1), -1);
    EXPECT_EQ(cap.error_count(), 0);

    // Writing another kind replaces the kind too.
    store->set_string("int", "now text");
    EXPECT_EQ(store->get_int("int", -1), -1);
    EXPECT_EQ(store->get_string("int"), "now text");
}

TEST_F(Settings, KeysAreDataNotSql) {
    auto store = open_store();
    ASSERT_NE(store, nullptr);
    // Quotes and comment marks would break a statement built by joining strings, while % and _ are
    // wildcards in a LIKE comparison. The empty string is a key like the others.
    const std::vector<std::string> keys = {
        "'; DROP TABLE settings; --", "a'b", "\"quoted\"", "%", "_", "", "x' OR '1'='1",
    };
    // Each key stores its own index, so two keys that were mixed up would show as a wrong number
    // and not just as a wrong count.
    for (size_t i = 0; i < keys.size(); ++i) store->set_int(keys[i], static_cast<int>(i));
    store->set_int("other", 99);
    for (size_t i = 0; i < keys.size(); ++i) EXPECT_EQ(store->get_int(keys[i], -1), int(i));
    EXPECT_EQ(store->list().size(), keys.size() + 1);
    // An empty view (null data) is the empty key, not SQL NULL.
    store->set_int(std::string_view{}, 42);
    EXPECT_EQ(store->get_int(""), 42);

    // Deleting a key that looks like a pattern removes only that key.
    store->delete_key("%");
    store->delete_key("x' OR '1'='1");
    EXPECT_FALSE(store->has_key("%"));
    EXPECT_TRUE(store->has_key("a'b"));
    EXPECT_EQ(store->get_int("other"), 99);
    // Eight entries, seven keys and "other", less the two deleted leave six, which is keys.size()
    // - 1. Writing 42 under the empty key replaced its value and added no entry.
    EXPECT_EQ(store->list().size(), keys.size() - 1);
}

TEST_F(Settings, ListIsSortedByKeyWithTextForms) {
    auto store = open_store();
    ASSERT_NE(store, nullptr);
    // The keys go in unsorted. Order is by bytes: "B" comes before "a" because capitals have lower
    // codes, and "b10" before "b2" because '1' is less than '2'.
    store->set_string("b2", "two");
    store->set_int("b10", -42);
    store->set_float("a", 0.1f);
    store->set_float("B", 3.0f);
    store->set_float("inf", -std::numeric_limits<float>::infinity());
    using K = wp::SettingsStore::Entry::Kind;
    const auto entries = store->list();
    // A fatal check, because the loop below uses the same index for the five expected rows and
    // would run past them if the list were longer.
    ASSERT_EQ(entries.size(), 5u);
    const std::pair<std::string, std::pair<K, std::string>> expected[] = {
        {"B", {K::Float, "3"}},     {"a", {K::Float, "0.1"}},    {"b10", {K::Int, "-42"}},
        {"b2", {K::String, "two"}}, {"inf", {K::Float, "-inf"}},
    };
    for (size_t i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(entries[i].key, expected[i].first);
        EXPECT_EQ(entries[i].kind, expected[i].second.first) << entries[i].key;
        // The text form of a float is short: 0.1f gives "0.1" and not the digits of its nearest
        // double, and 3.0f gives "3" without a decimal point.
        EXPECT_EQ(entries[i].text, expected[i].second.second) << entries[i].key;
    }
}

TEST_F(Settings, DeleteKeyAndDeleteAll) {
    auto store = open_store();
    ASSERT_NE(store, nullptr);
    store->set_int("a", 1);
    store->set_int("b", 2);
    store->delete_key("a");
    // Deleting a key that does not exist does nothing and leaves the other keys alone.
    store->delete_key("never there");
    EXPECT_FALSE(store->has_key("a"));
    EXPECT_EQ(store->get_int("b"), 2);
    store->delete_all();
    EXPECT_TRUE(store->list().empty());
    store->flush();
    // Closing and opening again moves the check from the store's own view to the file: the
    // deletion has to be there too.
    store.reset();
    EXPECT_TRUE(open_store()->list().empty());
}

TEST_F(Settings, WritesBecomeDurableOnlyAtFlush) {
    auto writer = open_store();
    ASSERT_NE(writer, nullptr);
    // Opening a new database and preparing it for use does not count as a pending write.
    EXPECT_FALSE(writer->dirty());
    writer->set_int("level", 3);
    EXPECT_TRUE(writer->dirty());

    // Another connection sees the last flushed state only.
    auto reader = open_store();
    ASSERT_NE(reader, nullptr);
    EXPECT_FALSE(reader->has_key("level"));
    writer->flush();
    EXPECT_FALSE(writer->dirty());
    // The reader was opened before the flush and is not opened again, so its reads have to pick up
    // what other connections have committed since.
    EXPECT_EQ(reader->get_int("level"), 3);

    // The destructor flushes what is pending.
    writer->set_string("name", "Rusty");
    EXPECT_EQ(reader->get_string("name"), "");
    // Destroying the writer without a flush call must store "name"; the read just before showed
    // that it was still invisible to others.
    writer.reset();
    EXPECT_EQ(reader->get_string("name"), "Rusty");
    reader.reset();

    auto reopened = open_store();
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->get_int("level"), 3);
    EXPECT_EQ(reopened->get_string("name"), "Rusty");
}

TEST_F(Settings, LockedDatabaseLogsOneErrorAndKeepsWorking) {
    auto store = open_store();
    ASSERT_NE(store, nullptr);
    store->set_int("kept", 1);
    store->flush();

    // Another process holding the write lock makes the flush fail; the write waits in
    // memory, where reads see it.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(db_path().c_str(), &other), SQLITE_OK);
    // BEGIN IMMEDIATE takes the write lock at once, without waiting for a first write, so the
    // state is certain before the store tries to flush. A second connection in the same process is
    // enough to stand for another process.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    {
        wp::LogCapture cap;
        store->set_int("kept", 2);
        // Setting a value under the lock reports nothing; the conflict first appears at the flush.
        EXPECT_EQ(cap.error_count(), 0);
        EXPECT_FALSE(store->flush());
        EXPECT_EQ(cap.error_count(), 1);
        EXPECT_TRUE(cap.has_error_containing("flush failed: database is locked"))
            << cap.lines()[0].text;
        EXPECT_TRUE(cap.has_error_containing(db_path()));
        EXPECT_TRUE(store->dirty());
        EXPECT_EQ(store->get_int("kept"), 2);
        // Reading a value that still waits in memory must not log the failure a second time.
        EXPECT_EQ(cap.error_count(), 1);
    }
    // Ending the transaction releases the lock. The same store then has to recover by itself,
    // without being opened again.
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);

    wp::LogCapture cap;
    store->set_int("kept", 3);
    EXPECT_TRUE(store->flush());
    EXPECT_EQ(store->get_int("kept"), 3);
    EXPECT_EQ(cap.error_count(), 0);
}

TEST_F(Settings, OpenRefusesFilesThatAreNotHealthyDatabases) {
    // Not a database at all.
    std::ofstream(file("text.db")) << std::string(8192, 'g');
    // A real settings database with its data pages overwritten.
    {
        std::string error;
        auto store = wp::SettingsStore::open(file("damaged.db"), &error);
        ASSERT_NE(store, nullptr) << error;
        // 500 rows make the database grow past its first pages, so the bytes overwritten below
        // belong to stored data. The store closes at the end of this block, which flushes the rows
        // to the file.
        for (int i = 0; i < 500; ++i) store->set_string("key" + std::to_string(i), "value");
    }
    {
        // Opening for input as well as output keeps the existing content; output alone would cut
        // the file to nothing first.
        std::fstream f(file("damaged.db"), std::ios::in | std::ios::out | std::ios::binary);
        // The junk covers bytes 4112 to 12303. The first 4096 bytes stay intact, and with them the
        // SQLite header at the start of the file, so the damage shows only when the content behind
        // them is checked.
        f.seekp(4096 + 16);
        const std::string junk(size_t{4096} * 2, '\x5a');
        f.write(junk.data(), static_cast<std::streamsize>(junk.size()));
    }
    const std::string before = read_text(file("damaged.db"));

    for (const std::string& path : {file("text.db"), file("damaged.db"), file("no/folder.db")}) {
        std::string error;
        // The third path has no parent folder. Opening does not create folders, so this fails as
        // well, and each of the three messages must name its file.
        EXPECT_EQ(wp::SettingsStore::open(path, &error), nullptr) << path;
        EXPECT_NE(error.find(path), std::string::npos) << error;
    }
    // The bad file is left for the caller to deal with.
    EXPECT_EQ(read_text(file("damaged.db")), before);
}

TEST_F(Settings, CurrentStoreUnsetsItselfWhenDestroyed) {
    // The current store is shared by the whole process, so the test first makes sure that none is
    // set.
    EXPECT_EQ(wp::SettingsStore::find(), nullptr);
    auto store = open_store();
    // Only a plain pointer is handed over; ownership stays with the unique_ptr. The store's
    // destructor has to withdraw the pointer, or find() would return a dead object.
    wp::SettingsStore::set_current(store.get());
    EXPECT_EQ(wp::SettingsStore::find(), store.get());
    store.reset();
    EXPECT_EQ(wp::SettingsStore::find(), nullptr);

    // A store that is not current leaves the current one alone.
    auto current = open_store();
    wp::SettingsStore::set_current(current.get());
    // A second store on the same file is opened and destroyed at once. Its destructor must compare
    // itself with the current store before clearing anything.
    open_store().reset();
    EXPECT_EQ(wp::SettingsStore::find(), current.get());
    wp::SettingsStore::set_current(nullptr);
}

// Settings store: flush results, bad files, and a disk that cannot take more ---------

namespace {

// Lowers the file size limit for one scope, as a full disk would stop a file growing.
class FileSizeLimit {
public:
    // Saves the limit and the signal handler before changing them. SIGXFSZ is ignored so that an
    // oversized write returns an error instead of ending the process, and only the soft limit
    // changes so that the destructor may raise it again.
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &saved_);
        old_handler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit small = saved_;
        small.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &small);
    }
    // The limit is lifted before the old handler comes back. In the other order, a write in
    // between could still meet the limit and raise the signal with its default action.
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, old_handler_);
    }

private:
    rlimit saved_{};
    void (*old_handler_)(int) = nullptr;
};

// Runs one or more statements, separated by semicolons, over a connection of its own and closes
// it, so the file is ready for the next opener. The ASSERT leaves this helper only; a calling test
// carries on after the recorded failure.
void exec_sql(const std::string& path, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

}  // namespace

TEST_F(Settings, FlushReportsWhetherEveryWriteSinceTheLastOneIsStored) {
    auto store = open_store();
    ASSERT_NE(store, nullptr);
    EXPECT_TRUE(store->flush());  // nothing to do
    store->set_int("a", 1);
    EXPECT_TRUE(store->flush());

    // A write refused under another process's lock is not stored while the lock stands,
    // and every flush says so; the first flush after the lock goes stores it.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(db_path().c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    wp::LogCapture cap;
    store->set_int("a", 2);
    EXPECT_FALSE(store->flush());
    // The second flush has no new write since the first, yet it must not report success, because
    // the earlier value is still not in the file.
    EXPECT_FALSE(store->flush());
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_TRUE(cap.has_error_containing("database is locked"));

    // This flush stores two writes together: the new "b" and the "a" that was refused under the
    // lock.
    store->set_int("b", 3);
    EXPECT_TRUE(store->flush());
    EXPECT_TRUE(store->flush());
    EXPECT_EQ(store->get_int("a"), 2);
}

TEST_F(Settings, OpenTellsBadFilesFromFilesThatCannotBeUsedNow) {
    using F = wp::SettingsStore::OpenFailure;
    std::ofstream(file("text.db")) << std::string(8192, 'g');
    // Four kinds of bad file are built: text that is no database, a database without a settings
    // table, a settings table without the kind column, and one whose key column is not a primary
    // key.
    exec_sql(file("foreign.db"), "CREATE TABLE users (id INTEGER PRIMARY KEY, name TEXT)");
    exec_sql(file("columns.db"), "CREATE TABLE settings (key TEXT PRIMARY KEY, value)");
    exec_sql(file("nokey.db"), "CREATE TABLE settings (key TEXT, kind INTEGER, value)");
    // The row ('kept', 0, 5) holds kind 0, which get_int reads back as the integer 5 at the end of
    // this test.
    exec_sql(file("extra.db"),
             "CREATE TABLE settings (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, "
             "value) WITHOUT ROWID; CREATE TABLE later (x); INSERT INTO settings VALUES "
             "('kept', 0, 5)");
    const struct {
        std::string path;
        F failure;
    } cases[] = {
        {file("text.db"), F::BadFile},          {file("foreign.db"), F::BadFile},
        {file("columns.db"), F::BadFile},       {file("nokey.db"), F::BadFile},
        {file("no/folder.db"), F::Unavailable},
    };
    for (const auto& c : cases) {
        std::string error;
        // Starts as None, so a failed open that forgot to report its reason would not match either
        // expected value.
        F failure = F::None;
        EXPECT_EQ(wp::SettingsStore::open(c.path, &error, {}, &failure), nullptr) << c.path;
        EXPECT_EQ(failure, c.failure) << c.path << ": " << error;
    }
    // A later version's extra tables beside the settings table are fine.
    std::string error;
    // The layout check looks at the settings table and must not demand that it be the only one in
    // the file.
    auto extra = wp::SettingsStore::open(file("extra.db"), &error);
    ASSERT_NE(extra, nullptr) << error;
    EXPECT_EQ(extra->get_int("kept"), 5);
}

TEST_F(Settings, OpenOrRecoverMovesABadFileAsideAndStartsEmpty) {
    exec_sql(file("foreign.db"), "CREATE TABLE users (id INTEGER PRIMARY KEY, name TEXT)");
    std::string damaged;
    {
        auto store = open_store();
        for (int i = 0; i < 500; ++i) store->set_string("key" + std::to_string(i), "value");
    }
    // Read after the block above has closed the store, when the 500 rows are in the file itself.
    damaged = read_text(db_path());
    // 8192 bytes are replaced by as many others, so the file keeps its length and the damage is in
    // the content alone.
    damaged.replace(4096 + 16, 8192, std::string(8192, '\x5a'));
    const std::string cases[] = {std::string(8192, 'g'), damaged, read_text(file("foreign.db"))};
    for (const std::string& bytes : cases) {
        // Each round puts the bad bytes under the same name. They take the place of the working
        // database that the previous round's fresh store left there when it closed.
        std::ofstream(db_path(), std::ios::binary | std::ios::trunc) << bytes;
        wp::LogCapture cap;
        auto store = wp::SettingsStore::open_or_recover(db_path());
        ASSERT_NE(store, nullptr);
        EXPECT_TRUE(store->list().empty());
        store->set_int("CompleteLevels", 2);
        EXPECT_TRUE(store->flush());
        EXPECT_EQ(store->get_int("CompleteLevels"), 2);

        // One recovery gives one error line, and that line holds both what happened and where the
        // old file went.
        ASSERT_EQ(cap.error_count(), 1);
        const std::string& line = cap.lines()[0].text;
        const size_t at = line.find("moved it to ");
        ASSERT_NE(at, std::string::npos) << line;
        // "moved it to " has 12 characters, so the path starts at at + 12 and runs up to " and
        // started"; the length is the difference of those two positions.
        const std::string aside = line.substr(at + 12, line.find(" and started") - at - 12);
        EXPECT_EQ(aside.rfind(db_path() + ".unreadable-", 0), 0u) << aside;
        // Compared inside EXPECT_TRUE, so a mismatch does not print kilobytes of binary data.
        EXPECT_TRUE(read_text(aside) == bytes) << "the bad file changed before it was kept";
    }
}

TEST_F(Settings, OnAFullDiskTheStoreOpensReadsAndLogsEachFailedFlush) {
    {
        auto store = open_store();
        store->set_int("CompleteLevels", 4);
    }
    // Taken while no store is open, as the reference for showing that the full disk changed
    // nothing in the file.
    const std::string before = read_text(db_path());
    wp::LogCapture cap;
    {
        // Too small for the shared index file, and for any real write.
        FileSizeLimit full(rlim_t{16} * 1024);
        // Declared after the limit, so it is destroyed before the limit is lifted. The flush in
        // its destructor therefore fails too, and "big" does not reach the file by that way.
        auto store = wp::SettingsStore::open_or_recover(db_path());
        ASSERT_NE(store, nullptr);
        EXPECT_EQ(cap.error_count(), 1);
        EXPECT_TRUE(cap.has_error_containing("opened it for this process alone"));
        EXPECT_EQ(store->get_int("CompleteLevels"), 4);
        // Storing stops once, said once; the later flushes try again without a word.
        for (int i = 1; i <= 2; ++i) {
            // 64 KiB is four times the limit of 16 KiB, so this value cannot be stored however it
            // is written.
            store->set_string("big", std::string(size_t{64} * 1024, 'x'));
            EXPECT_FALSE(store->flush());
            // One error came from opening and one from the first refused flush. The second round
            // leaves the total at 2.
            EXPECT_EQ(cap.error_count(), 2);
        }
        EXPECT_EQ(store->get_int("CompleteLevels"), 4);
    }
    EXPECT_EQ(read_text(db_path()), before);  // the file was not replaced or moved
    auto reopened = open_store();
    EXPECT_EQ(reopened->get_int("CompleteLevels"), 4);
}

// The data folder removed during play: the open connection still holds every setting, and
// the next flush with writes puts them all, this run's included, into a new file.
TEST_F(Settings, ADatabaseRemovedWhileOpenIsWrittenAnewAtTheNextFlush) {
    // The database gets a subfolder of its own, so the test can remove the folder and keep the
    // fixture's. It is created first because opening a store does not create parent folders.
    const std::string db = file("data/settings.db");
    ASSERT_TRUE(wp::ensure_folder(file("data"), nullptr));
    wp::LogCapture cap;
    {
        auto store = wp::SettingsStore::open_or_recover(db);
        store->set_int("CompleteLevels", 3);
        ASSERT_TRUE(store->flush());
        // Removing the names does not end the file while a connection has it open, so the stored
        // settings can still be read from it after this line.
        fs::remove_all(file("data"));
        EXPECT_TRUE(store->flush());  // nothing written since: nothing to do
        EXPECT_EQ(cap.error_count(), 0);
        store->set_string("Name", "Rusty");
        // This flush has to make the folder and the file again and write "CompleteLevels" as well,
        // although that value was flushed to the removed file and was no longer pending.
        EXPECT_TRUE(store->flush());
        EXPECT_EQ(cap.error_count(), 1);
        EXPECT_TRUE(cap.has_error_containing(db + ": the database file was removed"));
        store->set_int("Tutorial", 1);
        EXPECT_TRUE(store->flush());
        // The count stays at 1: a store that still watched the removed file would report it again
        // here.
        EXPECT_EQ(cap.error_count(), 1);  // the new file is the store's file now
    }
    std::string error;
    auto reopened = wp::SettingsStore::open(db, &error);
    ASSERT_NE(reopened, nullptr) << error;
    EXPECT_EQ(reopened->get_int("CompleteLevels"), 3);
    EXPECT_EQ(reopened->get_string("Name"), "Rusty");
    EXPECT_EQ(reopened->get_int("Tutorial"), 1);
}

TEST_F(Settings, ReadOnlyOpeningCreatesNothing) {
    {
        auto store = open_store();
        store->set_string("Name", "Rusty");
    }
    // After a normal close the database stands alone, without companion files. This is the
    // starting state that the read-only opening must leave unchanged.
    ASSERT_EQ(folder_entries(), std::vector<std::string>{"settings.db"});
    {
        std::string error;
        auto store = wp::SettingsStore::open(db_path(), &error, {.read_only = true});
        ASSERT_NE(store, nullptr) << error;
        EXPECT_EQ(store->get_string("Name"), "Rusty");
        wp::LogCapture cap;
        // A read-only store accepts the call, but its flush reports false and the file keeps
        // "Rusty".
        store->set_string("Name", "Other");
        EXPECT_FALSE(store->flush());
    }
    EXPECT_EQ(folder_entries(), std::vector<std::string>{"settings.db"});
    EXPECT_EQ(open_store()->get_string("Name"), "Rusty");

    // An empty file reads as an empty store; a missing one does not open and stays missing.
    std::ofstream(file("empty.db")).close();
    // For an empty file the settings table is missing as well; the read-only store must treat that
    // as no settings, since it cannot create the table.
    std::string error;
    auto empty = wp::SettingsStore::open(file("empty.db"), &error, {.read_only = true});
    ASSERT_NE(empty, nullptr) << error;
    EXPECT_TRUE(empty->list().empty());
    EXPECT_EQ(wp::SettingsStore::open(file("missing.db"), &error, {.read_only = true}), nullptr);
    EXPECT_FALSE(fs::exists(file("missing.db")));
}

// Settings store under the faults a player's data folder meets ------------------------

namespace {

// What a fault holds while it stands: root's way past permissions taken away, a file size
// limit, or another connection holding the write lock.
struct StandingFault {
    // Optionals let a case take up just the fault it needs and drop it at a chosen moment; emplace
    // builds the guard in place and reset runs its destructor.
    std::optional<WithoutRootAccess> unprivileged;
    std::optional<FileSizeLimit> full;
    // A plain handle that this struct does not close; the case that opens it closes it in its
    // clear step.
    sqlite3* other = nullptr;
};

struct StoreFaultCase {
    const char* name;
    // Set aside at the start, so a fresh store takes the writes; otherwise the writes wait
    // in memory until the fault is cleared.
    bool bad_file;
    int level_before;  // what "CompleteLevels" reads at the start
    // Runs after a healthy database has been written to the folder and closed, and before the
    // store under test is opened.
    std::function<void(const std::string& folder, StandingFault&)> set_up;
    // Left empty for the bad files, where nothing has to be cleared. The test calls it only when
    // bad_file is false; calling an empty std::function throws.
    std::function<void(const std::string& folder, StandingFault&)> clear;
};

// Reads one byte, flips the bits of the mask and writes it back. The second seek is needed because
// reading moved the position on, and because a file stream requires a seek between reading and
// writing.
void flip_byte(const std::string& path, std::streamoff at, char mask) {
    std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
    f.seekg(at);
    char byte = 0;
    f.get(byte);
    f.seekp(at);
    f.put(static_cast<char>(byte ^ mask));
}

// Returns the first column of the first row, or SQLite's message if there is none, so a caller can
// compare against "ok" in both cases. The text is copied into out before finalize and close, which
// end the life of SQLite's own buffers. Opening read-only keeps the check from altering the file.
std::string query_one(const std::string& path, const char* sql) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* stmt = nullptr;
    std::string out;
    if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) == SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW)
        out = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    else
        out = sqlite3_errmsg(db);
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return out;
}

const fs::perms kEveryone = fs::perms::all;
const fs::perms kReadOnly = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
// A folder needs the execute bits to be entered. With them this is 0555: files inside can be
// reached, but none can be created, renamed or removed.
const fs::perms kReadOnlyFolder =
    kReadOnly | fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec;

const StoreFaultCase kStoreFaults[] = {
    {"read-only file (0444)", false, 2,
     [](const std::string& folder, StandingFault& f) {
         // The mode is changed first and root access dropped second; the clear step goes the
         // opposite way, so each change of permissions is made with full rights.
         fs::permissions(folder + "/settings.db", kReadOnly);
         f.unprivileged.emplace();
     },
     [](const std::string& folder, StandingFault& f) {
         f.unprivileged.reset();
         fs::permissions(folder + "/settings.db", kEveryone);
     }},
    {"full disk", false, 2,
     [](const std::string&, StandingFault& f) { f.full.emplace(rlim_t{4096}); },
     [](const std::string&, StandingFault& f) { f.full.reset(); }},
    {"locked by another connection", false, 2,
     [](const std::string& folder, StandingFault& f) {
         ASSERT_EQ(sqlite3_open((folder + "/settings.db").c_str(), &f.other), SQLITE_OK);
         // Holding the write lock from here on lets the store read the old level but not write the
         // new one.
         ASSERT_EQ(sqlite3_exec(f.other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
     },
     [](const std::string&, StandingFault& f) {
         sqlite3_exec(f.other, "ROLLBACK", nullptr, nullptr, nullptr);
         sqlite3_close(f.other);
     }},
    {"empty file in a read-only folder", false, 0,
     [](const std::string& folder, StandingFault& f) {
         // The file is cut to zero bytes, so the earlier level is gone and the store starts at 0.
         // With the folder closed to writing, no new file can be created beside it either.
         fs::resize_file(folder + "/settings.db", 0);
         fs::permissions(folder, kReadOnlyFolder);
         f.unprivileged.emplace();
     },
     [](const std::string& folder, StandingFault& f) {
         f.unprivileged.reset();
         fs::permissions(folder, kEveryone);
     }},
    {"flipped schema format byte",
     true,
     0,
     [](const std::string& folder, StandingFault&) {
         // The SQLite header keeps the schema format as a four-byte big-endian number at offset
         // 44, so byte 47 is its lowest byte. A 4 there becomes 4 ^ 0x10 = 20, beyond the formats
         // 1 to 4 that SQLite knows.
         flip_byte(folder + "/settings.db", 47, 0x10);
     },
     {}},
    {"keys out of order (passes quick_check)",
     true,
     0,
     [](const std::string& folder, StandingFault&) {
         // Rows stored in one order under a declared collation that is then taken away.
         const std::string db = folder + "/settings.db";
         fs::remove(db);
         // Without regard to case the rows are stored as a, B, CompleteLevels. Once the collation
         // is cut from the stored schema, SQLite expects byte order, B, CompleteLevels, a, so the
         // first row is out of place. writable_schema is what permits the UPDATE of sqlite_schema.
         exec_sql(db,
                  "CREATE TABLE settings (key TEXT PRIMARY KEY NOT NULL COLLATE NOCASE, kind "
                  "INTEGER NOT NULL, value) WITHOUT ROWID; INSERT INTO settings VALUES ('a', 0, "
                  "1), ('B', 0, 2), ('CompleteLevels', 0, 2); PRAGMA writable_schema = ON; "
                  "UPDATE sqlite_schema SET sql = replace(sql, ' COLLATE NOCASE', '') WHERE "
                  "name = 'settings'");
         // These two checks pin down the premise of the case: the quick check accepts the file and
         // only the full one finds the disorder, so a store relying on the quick one would open
         // it.
         ASSERT_EQ(query_one(db, "PRAGMA quick_check"), "ok");
         ASSERT_NE(query_one(db, "PRAGMA integrity_check"), "ok");
     },
     {}},
    {"symbolic link to a file elsewhere",
     true,
     0,
     [](const std::string& folder, StandingFault&) {
         // The target goes beside the case's folder, not into it, so it can be told apart from
         // what the recovery does inside the folder.
         fs::rename(folder + "/settings.db", folder + "-target.db");
         fs::create_symlink(folder + "-target.db", folder + "/settings.db");
     },
     {}},
};

}  // namespace

// The win's "CompleteLevels" written while the fault stands is stored once it clears (or,
// for a bad file, a fresh store takes it), and nothing stored before is lost.
TEST_F(Settings, EveryFaultKeepsTheWritesUntilTheyCanBeStored) {
    // mkdtemp makes a folder that only its owner may enter. It is opened up, along with the
    // folders below, so that the permissions set by a case are the ones that decide.
    fs::permissions(dir_, kEveryone);
    for (const StoreFaultCase& c : kStoreFaults) {
        SCOPED_TRACE(c.name);
        // The difference of the two addresses is the case's index, 0 to 6, which gives each case
        // its own folder. It works because c is a reference into the array and not a copy.
        const std::string folder = file(std::to_string(&c - kStoreFaults));
        fs::create_directory(folder);
        fs::permissions(folder, kEveryone);
        const std::string db = folder + "/settings.db";
        {
            std::string error;
            auto good = wp::SettingsStore::open(db, &error);
            ASSERT_NE(good, nullptr) << error;
            good->set_int("CompleteLevels", 2);
            good->set_string("Name", "Rusty");
        }
        fs::permissions(db, kEveryone);
        // Declared before the store, so it is destroyed after it; a bad-file case never calls
        // clear and relies on nothing being held here.
        StandingFault fault;
        c.set_up(folder, fault);
        // Only the symbolic link case has such a file. For the others the string stays empty and
        // the last check of the loop is skipped.
        const std::string target_bytes =
            fs::exists(folder + "-target.db") ? read_text(folder + "-target.db") : "";

        wp::LogCapture cap;
        auto store = wp::SettingsStore::open_or_recover(db);
        ASSERT_NE(store, nullptr);
        EXPECT_EQ(store->get_int("CompleteLevels"), c.level_before);
        store->set_int("CompleteLevels", 3);  // the win
        // The new level is readable at once, whether a fresh file takes it or it waits in memory
        // behind the fault.
        EXPECT_EQ(store->get_int("CompleteLevels"), 3);
        if (c.bad_file) {
            EXPECT_TRUE(store->flush());
            ASSERT_EQ(cap.error_count(), 1);
            const std::string& line = cap.lines()[0].text;
            const size_t at = line.find("moved it to ");
            ASSERT_NE(at, std::string::npos) << line;
            const std::string aside = line.substr(at + 12, line.find(" and started") - at - 12);
            // symlink_status looks at the entry itself and does not follow it, so this finds the
            // moved link and not the file it points at.
            EXPECT_TRUE(fs::exists(fs::symlink_status(aside))) << aside;
        } else {
            EXPECT_FALSE(store->flush());
            const int errors = cap.error_count();
            EXPECT_LE(errors, 2);  // the start-up line and the one that storing stopped
            EXPECT_FALSE(store->flush());  // the fault still stands: tried again, said once
            EXPECT_EQ(cap.error_count(), errors);
            c.clear(folder, fault);
            EXPECT_TRUE(store->flush());
            // The count of 2 comes from the two refused flushes above. The line appears once the
            // writes are stored, so the log shows the end of the trouble as well as its start.
            EXPECT_TRUE(cap.contains("settings store " + db +
                                     ": stored every setting kept in memory after 2 failures"));
        }
        EXPECT_FALSE(store->dirty());
        // A store left without its table, as the emptied file could leave it, would log this
        // message when reading or writing.
        EXPECT_FALSE(cap.has_error_containing("no such table"));
        store.reset();

        std::string error;
        auto reopened = wp::SettingsStore::open(db, &error);
        ASSERT_NE(reopened, nullptr) << error;
        EXPECT_EQ(reopened->get_int("CompleteLevels"), 3);
        // "Rusty" survives where the original file stayed in use with its content. It is gone
        // after a bad file was set aside, and also where the set-up emptied the file, which a
        // level_before of 0 marks.
        EXPECT_EQ(reopened->get_string("Name"), c.bad_file || c.level_before == 0 ? "" : "Rusty");
        // A link is moved itself; the file it pointed at is left as it was.
        if (!target_bytes.empty()) {
            EXPECT_EQ(read_text(folder + "-target.db"), target_bytes);
        }
    }
}

// A write that once failed is never dropped: a flush after the fault clears stores it,
// and a later write of another key does not push it out.
TEST_F(Settings, AWriteRefusedUnderALockIsStoredWithTheNextOneAfterTheLockGoes) {
    auto store = open_store();
    ASSERT_NE(store, nullptr);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(db_path().c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    store->set_int("CompleteLevels", 1);
    // Deleting a key that was never stored joins the pending work; it must not get in the way of
    // the write waiting beside it.
    store->delete_key("Gone");
    EXPECT_FALSE(store->flush());
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    // A write of another key after the lock has gone. The flush below has to store both, the
    // refused one and this one.
    store->set_int("Tutorial", 1);
    EXPECT_TRUE(store->flush());
    // The store is closed and opened again, so the two values are read from the file and not from
    // what the first store kept in memory.
    store.reset();
    auto reopened = open_store();
    EXPECT_EQ(reopened->get_int("CompleteLevels"), 1);
    EXPECT_EQ(reopened->get_int("Tutorial"), 1);
}
