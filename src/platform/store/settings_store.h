// The key-value settings store: integers, floats and strings by key, kept in one SQLite
// database file in the data folder.
//
// Writes are cheap and not durable until flush(): they are kept in memory, reads see
// them at once, and flush() stores them all in one transaction. A crash before the flush
// loses those writes and nothing else; the file is never left half-updated. The
// destructor flushes.
//
// Every value remembers the kind it was written with. Reading it as another kind gives
// the fallback, the same as a missing key, and logs nothing: a setting whose kind changed
// between game versions then simply reads as its default.
//
// A flush that cannot store its writes (a full disk, a read-only file or folder, another
// process holding the write lock) keeps them in memory and every later flush tries again,
// so a value is never lost to a fault that clears during the run. One error line says
// when storing stops (repeated with a count at 10, 100, 1,000... failed flushes) and one
// line when it resumes. Reads that fail log one error line each and return the fallback.
// Not thread-safe: use it from the main thread.
//
// The database runs in write-ahead-log mode, so it keeps `-wal` and `-shm` files beside
// it while open. Other processes can read the last flushed state at any time.
// The run's store is reached as SettingsStore::find() (nullptr when none is set).
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/store/debug_log.h"

struct sqlite3;
struct sqlite3_stmt;

namespace wp {

// How SettingsStore::open opens the file.
struct SettingsOpenOptions {
    // Reads only: nothing is created, not even the file, and writes fail. A database
    // with no tables reads as empty. When no other connection is open (no "-wal" file
    // beside it) the file is read as it is, so no "-wal" or "-shm" file is created.
    bool read_only = false;
    // Takes the file for this connection alone and keeps the shared index in memory:
    // the database then opens on a full disk, where its "-shm" file cannot grow.
    bool exclusive = false;
};

class SettingsStore {
public:
    // The process-wide settings store game code reaches, or nullptr when none is set. The
    // caller keeps ownership; a store that is destroyed while current unsets itself.
    static SettingsStore* find();
    // Makes `store` (or nullptr) the current settings store.
    static void set_current(SettingsStore* store);

    // One stored value, as list() reports it.
    struct Entry {
        std::string key;
        enum class Kind { Int, Float, String } kind = Kind::Int;
        std::string text;  // the value as text; floats in shortest round-trip form ("0.1")
    };

    using OpenOptions = SettingsOpenOptions;
    // Why open() failed.
    enum class OpenFailure {
        None,
        BadFile,  // not a regular file, not a database, damaged, or another program's tables
        Unavailable,  // the file could not be used now: permissions, full disk, I/O, lock
    };

    // Opens the database at `db_path`, creating the file and its table when missing (the
    // folder must exist). Returns nullptr when the file cannot be opened or is not a
    // healthy settings database; `error`, when not null, then says why and `failure` which
    // kind of failure it was. A path that names something other than a regular file (a
    // symbolic link, a folder, a device), a file that fails the full integrity check, a
    // database that holds tables but no settings table, or a settings table without the
    // key, kind and value columns, counts as a bad file. A file that opens but cannot be
    // written (mode 0444) cannot be used now, unless `read_only` asks for reads alone. Does
    // not log and never deletes or replaces the file: that is open_or_recover's policy.
    static std::unique_ptr<SettingsStore> open(const std::string& db_path, std::string* error,
                                               const OpenOptions& options = {},
                                               OpenFailure* failure = nullptr);

    // The game's way in, which never refuses to start the game. A bad file (see open) is
    // moved aside as `<db_path>.unreadable-<UTC time>` with its "-wal" and "-shm" files
    // (the newest three kept; a symbolic link is moved itself, never its target) and an
    // empty database takes its place; one line names where the bad file went. A database
    // that cannot be used now is opened for this process alone (a full disk: reads work,
    // writes wait in memory until a flush can store them); when even that fails (a
    // read-only file or folder), the stored settings are read into memory, and when not
    // even that works, settings start empty in memory. Either way one line says so, and
    // each later flush with writes tries the file again: the first that opens it stores
    // every write of the run there and the store goes on with the file. A store whose file
    // is removed while it is open (the data folder deleted during play) writes every
    // setting into a new file at the same path at its next flush, with one line.
    static std::unique_ptr<SettingsStore> open_or_recover(const std::string& db_path);
    // A store that lives in memory only and ends with this object.
    static std::unique_ptr<SettingsStore> open_in_memory();

    ~SettingsStore();  // flushes
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    // Reads -------------------------------------------------------------------------------
    // Each returns `fallback` when the key is missing or holds another kind.

    int get_int(std::string_view key, int fallback = 0);
    // A float written as NaN reads back as a quiet NaN (the payload is not kept).
    float get_float(std::string_view key, float fallback = 0);
    // Strings are byte strings: any bytes, embedded NULs included, come back unchanged.
    std::string get_string(std::string_view key, std::string_view fallback = {});
    // True when the key holds a value of any kind.
    bool has_key(std::string_view key);
    // Every stored value, sorted by key (byte order).
    std::vector<Entry> list();

    // Writes (pending until flush) ------------------------------------------------------
    // A set replaces the key's value and kind. Keys are any byte string, the empty one too.

    void set_int(std::string_view key, int value);
    void set_float(std::string_view key, float value);
    void set_string(std::string_view key, std::string_view value);
    // Removes the key; nothing happens when it is missing.
    void delete_key(std::string_view key);
    // Removes every key.
    void delete_all();

    // Makes every write so far durable (commits with a full sync). Nothing to do when not
    // dirty. True when every write is now stored; false when they still wait in memory,
    // for the next flush to try again.
    bool flush();
    // True when writes are pending, that is, would be lost by a crash now.
    bool dirty() const { return pending_clear_ || !pending_.empty() || needs_new_file_; }

    // The database file this store works on.
    const std::string& path() const { return path_; }

private:
    enum Statement {
        kGet,
        kSet,
        kDelete,
        kDeleteAll,
        kList,
        kBegin,
        kCommit,
        kRollback,
        kStatementCount
    };
    using Value = std::variant<int, float, std::string>;

    SettingsStore(sqlite3* db, std::string path);
    // Prepares the cached statements; false (and `error` set) on failure.
    bool prepare(std::string* error);
    // Notes a write for the next flush; nullopt deletes the key.
    void pend(std::string_view key, std::optional<Value> value);
    // The value a pending write gives `key`: nullptr when no pending write touches it,
    // else the value or nullopt (deleted).
    const std::optional<Value>* pending_value(std::string_view key) const;
    // Writes every pending change in one transaction; false (and `error` set) when it was
    // rolled back, the changes then still pending.
    bool store_pending(std::string& error);
    // Logs a failed read once.
    void report(std::string_view what, std::string_view key);
    // Makes this in-memory store stand for the file at `home`, which cannot be written now:
    // `reason` says why, and each flush with writes tries the file again.
    void keep_in_memory(const std::string& home, const std::string& reason);
    // In memory for a file that could not be used: opens the file and goes on with it.
    // False (and `error` set) when it still cannot be used.
    bool reach_file(std::string& error);
    // Moves the connection, statements and file identity of `other` into this store.
    void take_connection(SettingsStore& other);
    // Notes which file path_ is now, so that a flush sees when it was removed or replaced.
    void remember_file();
    bool file_is_in_place() const;
    // The file was removed under the open connection: writes the whole database into a
    // new file at path_ and goes on with that one. False (`error` set) when it cannot.
    bool recreate_file(std::string& error);
    // Finds `key`; on a row, stmt kGet is left on it and the result is true. The caller
    // resets the statement.
    bool find(std::string_view key, std::string_view what);
    template <class T>
    T read(std::string_view key, std::string_view what, T fallback);

    sqlite3* db_;
    std::string path_;
    sqlite3_stmt* statements_[kStatementCount] = {};
    // Writes since the last stored flush, by key; a clear comes before them.
    std::map<std::string, std::optional<Value>, std::less<>> pending_;
    bool pending_clear_ = false;
    bool needs_new_file_ = false;  // the file was removed and no new one made yet
    RepeatedFailure storing_;  // flushes that could not store
    std::string memory_reason_;  // why the file could not be used; empty: it is
    bool has_file_ = false;  // path_ named a file when opened
    uint64_t file_device_ = 0;
    uint64_t file_inode_ = 0;
};

}  // namespace wp
