// `wildpaw prefs` and the settings store as the command line meets them: failed writes
// exit non-zero, listing escapes and says when there is nothing, reading creates nothing,
// and a bad settings file does not keep the game from starting.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "platform/store/settings_store.h"
#include "support/TempFolder.h"
#include "support/WildpawTool.h"

namespace {

class PrefsCommand : public ::testing::Test {
protected:
    std::string Dir() const { return " --data-dir " + data.path(); }
    std::string Db() const { return data.path() + "/settings.db"; }

    TempFolder data, scratch;
};

TEST_F(PrefsCommand, AWriteThatIsNotStoredExitsNonZero) {
    ASSERT_EQ(Wildpaw("prefs" + Dir() + " set CompleteLevels 1 --int", scratch).exit_code, 0);
    // The game holds the write lock with writes pending.
    sqlite3* game = nullptr;
    ASSERT_EQ(sqlite3_open(Db().c_str(), &game), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(game, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    const Outcome locked = Wildpaw("prefs" + Dir() + " set CompleteLevels 5 --int", scratch);
    sqlite3_exec(game, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(game);
    EXPECT_EQ(locked.exit_code, 1);
    EXPECT_NE(locked.err.find("database is locked"), std::string::npos) << locked.err;
    EXPECT_NE(locked.err.find("'CompleteLevels' was not stored"), std::string::npos) << locked.err;
    EXPECT_EQ(Wildpaw("prefs" + Dir() + " get CompleteLevels", scratch).out, "1\n");
}

TEST_F(PrefsCommand, ListEscapesKeysAndValuesAndSaysWhenThereAreNone) {
    const Outcome empty = Wildpaw("prefs" + Dir() + " list", scratch);
    EXPECT_EQ(empty.exit_code, 0);
    EXPECT_EQ(empty.out, "");
    EXPECT_NE(empty.err.find("no settings stored in " + Db()), std::string::npos) << empty.err;

    {
        std::string error;
        auto store = wp::SettingsStore::open(Db(), &error);
        ASSERT_NE(store, nullptr) << error;
        store->set_string("tab\there", "line\nbreak");
        store->set_int("back\\slash\r", 1);
        store->set_string(std::string("bell\a\0", 6), "ünï");
    }
    const Outcome list = Wildpaw("prefs" + Dir() + " list", scratch);
    EXPECT_EQ(list.exit_code, 0);
    EXPECT_EQ(list.out,
              "back\\\\slash\\r\tint\t1\n"
              "bell\\x07\\x00\tstring\tünï\n"
              "tab\\there\tstring\tline\\nbreak\n");
    // get prints the value as it is.
    EXPECT_EQ(Wildpaw("prefs" + Dir() + " get \"$(printf 'tab\\there')\"", scratch).out,
              "line\nbreak\n");
}

TEST_F(PrefsCommand, ReadingCreatesNeitherTheFolderNorTheDatabase) {
    const std::string missing = data.path() + "/not/yet";
    const Outcome list = Wildpaw("prefs --data-dir " + missing + " list", scratch);
    EXPECT_EQ(list.exit_code, 0);
    EXPECT_NE(list.err.find("no settings stored"), std::string::npos) << list.err;
    const Outcome get = Wildpaw("prefs --data-dir " + missing + " get CompleteLevels", scratch);
    EXPECT_EQ(get.exit_code, 1);
    EXPECT_NE(get.err.find("no key 'CompleteLevels'"), std::string::npos) << get.err;
    EXPECT_FALSE(std::filesystem::exists(data.path() + "/not"));

    // An existing store is read without leaving the database's side files behind.
    ASSERT_EQ(Wildpaw("prefs" + Dir() + " set Tutorial 1 --int", scratch).exit_code, 0);
    EXPECT_EQ(Wildpaw("prefs" + Dir() + " get Tutorial", scratch).out, "1\n");
    EXPECT_EQ(Wildpaw("prefs" + Dir() + " list", scratch).out, "Tutorial\tint\t1\n");
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(data.path()))
        names.push_back(e.path().filename());
    EXPECT_EQ(names, std::vector<std::string>{"settings.db"});
}

// Something other than a file at the database's name is not "no settings": reading it
// would block on a FIFO, so the tool names what stands there and fails.
TEST_F(PrefsCommand, ANonFileInPlaceOfTheDatabaseIsNamedAndFails) {
    ASSERT_EQ(mkfifo(Db().c_str(), 0600), 0);
    for (const char* command : {" list", " get CompleteLevels"}) {
        const Outcome r = Wildpaw("prefs" + Dir() + command, scratch);
        EXPECT_EQ(r.exit_code, 1) << command;
        EXPECT_NE(r.err.find("not a regular file (a FIFO)"), std::string::npos) << r.err;
    }
}

TEST_F(PrefsCommand, TheGameStartsOverABadSettingsFileAndSaysWhereItWent) {
    const std::string cases[] = {
        std::string(8192, 'g'),  // not a database
        "SQLite format 3" + std::string(1, '\0') + std::string(200, '\x7f'),  // damaged header
    };
    for (const std::string& bytes : cases) {
        std::ofstream(Db(), std::ios::binary | std::ios::trunc) << bytes;
        const Outcome run = Wildpaw("--headless --seconds 1" + Dir(), scratch);
        EXPECT_EQ(run.exit_code, 0) << run.out << run.err;
        const size_t at = run.out.find("moved it to " + Db() + ".unreadable-");
        ASSERT_NE(at, std::string::npos) << run.out << run.err;
        EXPECT_NE(run.out.find("scene StartUp opened"), std::string::npos) << run.out;
        std::string error;
        auto store = wp::SettingsStore::open(Db(), &error);
        EXPECT_NE(store, nullptr) << error;
    }
    // A foreign database too, and the game's values go into a fresh store of its own.
    std::filesystem::remove(Db());
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(Db().c_str(), &other), SQLITE_OK);
    sqlite3_exec(other, "CREATE TABLE notes (id INTEGER PRIMARY KEY, text)", nullptr, nullptr,
                 nullptr);
    sqlite3_close(other);
    const Outcome run = Wildpaw("--headless --seconds 1" + Dir(), scratch);
    EXPECT_EQ(run.exit_code, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("another program's tables; moved it to"), std::string::npos) << run.out;
}

}  // namespace
