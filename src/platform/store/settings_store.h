// The key-value settings store: integers, floats and strings by key, kept in one SQLite
// database file in the data folder.
//
// Writes are cheap and not durable until flush(): the first write after a flush opens a
// transaction, later writes join it, and flush() commits it. A crash before the flush
// loses those writes and nothing else; the file is never left half-updated. The
// destructor flushes.
//
// Every value remembers the kind it was written with. Reading it as another kind gives
// the fallback, the same as a missing key, and logs nothing: a setting whose kind changed
// between game versions then simply reads as its default.
//
// Runtime failures (disk full, a file damaged while open, another process holding the
// write lock for longer than 200 ms) log one error line; the call then returns the
// fallback or does nothing, and the next flush() reports that writes were lost. Not
// thread-safe: use it from the main thread.
//
// The database runs in write-ahead-log mode, so it keeps `-wal` and `-shm` files beside
// it while open. While writes are pending this store holds the database's write lock;
// other processes can read the last flushed state but cannot write until the flush.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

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
        BadFile,  // not a database, damaged, or another program's tables
        Unavailable,  // the file could not be used now: permissions, full disk, I/O, lock
    };

    // Opens the database at `db_path`, creating the file and its table when missing (the
    // folder must exist). Returns nullptr when the file cannot be opened or is not a
    // healthy settings database; `error`, when not null, then says why and `failure` which
    // kind of failure it was. A database that holds tables but no settings table, or a
    // settings table without the key, kind and value columns, counts as a bad file. Does
    // not log and never deletes or replaces the file: that is open_or_recover's policy.
    static std::unique_ptr<SettingsStore> open(const std::string& db_path, std::string* error,
                                               const OpenOptions& options = {},
                                               OpenFailure* failure = nullptr);

    // The game's way in, which never refuses to start the game. A bad file (see open) is
    // moved aside as `<db_path>.unreadable-<UTC time>` with its "-wal" and "-shm" files
    // (the newest three kept) and an empty database takes its place; one line names where
    // the bad file went. A database that cannot be used now is opened for this process
    // alone (a full disk: reads work, each failed flush logs one error line); when even
    // that fails (a read-only folder), the stored settings are read into memory and live
    // there for this run, and when not even that works, settings start empty in memory.
    // Either way one line says so, and each later flush with writes logs one error line.
    // A store whose file is removed while it is open (the data folder deleted during
    // play) writes every setting into a new file at the same path at its next flush, with
    // one line.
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
    // dirty. If the commit fails the error is logged; the writes stay pending when the
    // database kept them (a later flush retries) and are reported lost otherwise.
    // True when every write since the previous flush is now durable; false when the
    // commit failed or some write since then failed or was lost (each was logged).
    bool flush();
    // True when writes are pending, that is, would be lost by a crash now.
    bool dirty() const { return in_transaction_; }

    // The database file this store works on.
    const std::string& path() const { return path_; }

private:
    enum Statement { kGet, kSet, kDelete, kDeleteAll, kList, kBegin, kCommit, kStatementCount };

    SettingsStore(sqlite3* db, std::string path);
    // Prepares the cached statements; false (and `error` set) on failure.
    bool prepare(std::string* error);
    // Opens the pending transaction if none is open. False (logged) on failure.
    bool begin_write(std::string_view what, std::string_view key);
    // Runs a write statement whose parameters are bound; logs and resets.
    void run_write(sqlite3_stmt* stmt, std::string_view what, std::string_view key);
    // Logs a failed call once, noting pending writes the database rolled back.
    void report(std::string_view what, std::string_view key);
    // Makes this in-memory store stand for the file at `home`, which cannot be written:
    // each flush with writes logs one error line giving `reason`.
    void keep_in_memory(const std::string& home, const std::string& reason);
    // Notes which file path_ is now, so that a flush sees when it was removed or replaced.
    void remember_file();
    bool file_is_in_place() const;
    // The file was removed under the open connection: writes the whole database into a
    // new file at path_ and goes on with that one. False (logged) when it cannot.
    bool recreate_file();
    // Finds `key`; on a row, stmt kGet is left on it and the result is true. The caller
    // resets the statement.
    bool find(std::string_view key, std::string_view what);

    sqlite3* db_;
    std::string path_;
    sqlite3_stmt* statements_[kStatementCount] = {};
    bool in_transaction_ = false;
    bool writes_lost_ = false;  // since the last flush
    std::string memory_reason_;  // why the file could not be used; empty: it is
    bool has_file_ = false;  // path_ named a file when opened
    uint64_t file_device_ = 0;
    uint64_t file_inode_ = 0;
};

// The process-wide settings store game code reaches, or nullptr when none is set. The
// caller keeps ownership; a store that is destroyed while current unsets itself.
SettingsStore* settings_store();
// Makes `store` (or nullptr) the current settings store.
void set_settings_store(SettingsStore* store);

}  // namespace wp
