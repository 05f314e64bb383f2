#include "platform/store/settings_store.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <type_traits>

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/store/atomic_file.h"
#include "platform/store/data_folder.h"
#include "platform/store/debug_log.h"

namespace wp {
namespace {

// How long a call waits for another process's write lock before reporting an error. The
// store runs on the main thread, so a wait costs frames; 200 ms rides out another
// process's short commit without freezing the game for long.
constexpr int kBusyTimeoutMs = 200;

// The stored kind column uses the order of Entry::Kind.
constexpr int kKindInt = 0;
constexpr int kKindFloat = 1;
constexpr int kKindString = 2;

// `value` has no declared type, so SQLite keeps each value exactly as bound (no text to
// number conversion); `kind` says how it was written.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS settings ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " kind INTEGER NOT NULL CHECK (kind IN (0, 1, 2)),"
    " value"
    ") WITHOUT ROWID";

SettingsStore* g_current = nullptr;

// Binds text without copying; the caller steps and resets before the view goes away. A
// null data pointer (an empty view) would bind SQL NULL, so it becomes an empty string.
int bind_text(sqlite3_stmt* stmt, int index, std::string_view text) {
    const char* data = text.data() != nullptr ? text.data() : "";
    return sqlite3_bind_text64(stmt, index, data, text.size(), SQLITE_STATIC, SQLITE_UTF8);
}

std::string column_string(sqlite3_stmt* stmt, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
    const int bytes = sqlite3_column_bytes(stmt, column);
    return text != nullptr ? std::string(text, static_cast<size_t>(bytes)) : std::string();
}

float column_float(sqlite3_stmt* stmt, int column) {
    // SQLite stores a NaN as NULL.
    if (sqlite3_column_type(stmt, column) == SQLITE_NULL)
        return std::numeric_limits<float>::quiet_NaN();
    return static_cast<float>(sqlite3_column_double(stmt, column));
}

std::string float_text(float value) {
    char buf[32];
    const auto result = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, result.ptr);
}

// Runs a statement that returns at most one row of interest and gives its first column
// as text ("ok" for a healthy quick_check). Returns SQLITE_OK, or the failing result code
// with `error` set.
int query_text(sqlite3* db, const char* sql, std::string& out, std::string& error) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(stmt);
        if (rc == SQLITE_ROW) out = column_string(stmt, 0);
    }
    const bool ok = rc == SQLITE_ROW || rc == SQLITE_DONE;
    if (!ok) error = sqlite3_errmsg(db);
    sqlite3_finalize(stmt);
    return ok ? SQLITE_OK : rc;
}

// A failure that says the file itself is at fault, rather than the moment or the place.
// SQLite gives a header it cannot read (a schema format number from the future, or one
// flipped bit of it) as a plain error with its own text: that too is a file no later
// start can use, so it is set aside like a damaged one.
SettingsStore::OpenFailure failure_of(int rc, std::string_view reason) {
    const int primary = rc & 0xFF;
    const bool bad = primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT ||
                     primary == SQLITE_FORMAT ||
                     (primary == SQLITE_ERROR &&
                      reason.find("unsupported file format") != std::string_view::npos);
    return bad ? SettingsStore::OpenFailure::BadFile : SettingsStore::OpenFailure::Unavailable;
}

// Something other than a regular file at `path` (a symbolic link, a folder, a device),
// described for the error; empty when the path is a regular file or names nothing. A
// link is never followed: writes through it would land outside the data folder.
std::string not_regular(const std::string& path) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0 || S_ISREG(info.st_mode)) return {};
    if (S_ISLNK(info.st_mode)) return "a symbolic link, not a regular file";
    if (S_ISDIR(info.st_mode)) return "a folder, not a regular file";
    return "not a regular file";
}

// Creates the settings table in `db` when it has none.
int create_table(sqlite3* db, const std::string& sql, std::string& error) {
    char* message = nullptr;
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message);
    if (rc != SQLITE_OK) error = message != nullptr ? message : "cannot create the settings table";
    sqlite3_free(message);
    return rc;
}

// `path` as an SQLite URI: everything but unreserved characters and '/' percent-encoded,
// so '?', '#' and '%' in a folder name stay part of the path.
std::string file_uri(const std::string& path, const char* query) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string uri = "file:";
    for (const char c : path) {
        const auto u = static_cast<unsigned char>(c);
        if ((u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') ||
            c == '-' || c == '.' || c == '_' || c == '~' || c == '/') {
            uri += c;
        } else {
            uri += '%';
            uri += kHex[u >> 4];
            uri += kHex[u & 0xF];
        }
    }
    return uri + "?" + query;
}

// The tables the file holds: none (a new or empty database), ours, or another program's.
enum class Schema { Empty, Ours, Foreign };

int read_schema(sqlite3* db, Schema& schema, std::string& error) {
    std::string objects, tables, columns;
    int rc = query_text(db, "SELECT count(*) FROM sqlite_schema", objects, error);
    if (rc == SQLITE_OK) {
        rc = query_text(db,
                        "SELECT count(*) FROM sqlite_schema WHERE type = 'table' AND name = "
                        "'settings'",
                        tables, error);
    }
    if (rc == SQLITE_OK) {
        rc = query_text(db,
                        "SELECT count(*) FROM pragma_table_info('settings') WHERE name IN "
                        "('key', 'kind', 'value')",
                        columns, error);
    }
    if (rc != SQLITE_OK) return rc;
    if (objects == "0")
        schema = Schema::Empty;
    else if (tables == "1" && columns == "3")
        schema = Schema::Ours;
    else
        schema = Schema::Foreign;
    return SQLITE_OK;
}

// Copies every page of `from`'s main database into `to`'s, replacing what `to` held.
// SQLITE_OK or the failing result code with `error` set.
int copy_database(sqlite3* from, sqlite3* to, std::string& error) {
    sqlite3_backup* backup = sqlite3_backup_init(to, "main", from, "main");
    if (backup == nullptr) {
        error = sqlite3_errmsg(to);
        return sqlite3_errcode(to);
    }
    const int step = sqlite3_backup_step(backup, -1);
    const int rc = sqlite3_backup_finish(backup);
    if (step != SQLITE_DONE || rc != SQLITE_OK) {
        error = sqlite3_errmsg(to);
        return rc != SQLITE_OK ? rc : step;
    }
    return SQLITE_OK;
}

// The folder holding `path`, "." when there is none.
std::string folder_of(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

}  // namespace

std::unique_ptr<SettingsStore> SettingsStore::open(const std::string& db_path, std::string* error,
                                                   const OpenOptions& options,
                                                   OpenFailure* failure) {
    auto fail = [&](std::string_view reason, OpenFailure kind) {
        if (error != nullptr) {
            *error = "cannot open settings store " + db_path + ": ";
            *error += reason;
        }
        if (failure != nullptr) *failure = kind;
        return nullptr;
    };
    if (failure != nullptr) *failure = OpenFailure::None;
    if (const std::string what = db_path == ":memory:" ? std::string() : not_regular(db_path);
        !what.empty())
        return fail(what, OpenFailure::BadFile);

    sqlite3* db = nullptr;
    int rc = SQLITE_OK;
    if (options.read_only && !file_exists(db_path + "-wal")) {
        // Nobody has it open: the file alone is the whole database, and reading it as it is
        // leaves nothing behind.
        rc = sqlite3_open_v2(file_uri(db_path, "immutable=1").c_str(), &db,
                             SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    } else {
        const int mode =
            options.read_only ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
        rc = sqlite3_open_v2(db_path.c_str(), &db, mode, nullptr);
    }
    if (rc != SQLITE_OK) {
        const std::string reason = db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
        sqlite3_close(db);
        return fail(reason, failure_of(rc, reason));
    }
    // From here on the store owns the connection and closes it on every path.
    std::unique_ptr<SettingsStore> store(new SettingsStore(db, db_path));
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, kBusyTimeoutMs);

    std::string text;
    std::string reason;
    // Before the first read, or the shared index is already being made in a "-shm" file.
    if (options.exclusive &&
        (rc = query_text(db, "PRAGMA locking_mode=EXCLUSIVE", text, reason)) != SQLITE_OK)
        return fail(reason, failure_of(rc, reason));
    // Opening is lazy in SQLite: the first statement reads the file, so a file that is not
    // a database is refused here. The file is a few kilobytes, so the full check costs
    // little; the quick one misses keys out of order, which would make the store find
    // some keys twice and others never.
    if ((rc = query_text(db, "PRAGMA integrity_check(1)", text, reason)) != SQLITE_OK)
        return fail(reason, failure_of(rc, reason));
    if (text != "ok") return fail("damaged database (" + text + ")", OpenFailure::BadFile);
    // Another program's database is refused before anything in it changes.
    Schema schema = Schema::Empty;
    if ((rc = read_schema(db, schema, reason)) != SQLITE_OK)
        return fail(reason, failure_of(rc, reason));
    if (schema == Schema::Foreign)
        return fail("the file holds another program's tables", OpenFailure::BadFile);
    // A file the process may not write (mode 0444) opens for reading without a word; it
    // counts as one that cannot be used now, so the caller keeps the writes in memory and
    // retries them rather than losing each one.
    if (!options.read_only && sqlite3_db_readonly(db, "main") == 1)
        return fail("the file is read-only for this process", OpenFailure::Unavailable);
    // WAL commits need one sync, and readers in other processes are never blocked by this
    // store's pending writes.
    if (!options.read_only) {
        if ((rc = query_text(db, "PRAGMA journal_mode=WAL", text, reason)) != SQLITE_OK ||
            (rc = query_text(db, "PRAGMA synchronous=FULL", text, reason)) != SQLITE_OK)
            return fail(reason, failure_of(rc, reason));
    }
    if (schema == Schema::Empty) {
        // A read-only look at an empty database still answers every query: with nothing.
        const std::string create = options.read_only
                                       ? std::string(kSchema).replace(0, 12, "CREATE TEMP TABLE")
                                       : std::string(kSchema);
        if ((rc = create_table(db, create, reason)) != SQLITE_OK)
            return fail(reason, failure_of(rc, reason));
    }
    if (!store->prepare(&reason))
        return fail(reason, OpenFailure::BadFile);  // the settings table is not ours after all
    store->remember_file();
    return store;
}

std::unique_ptr<SettingsStore> SettingsStore::open_or_recover(const std::string& db_path) {
    std::string error;
    OpenFailure failure = OpenFailure::None;
    auto store = open(db_path, &error, {}, &failure);
    if (store) return store;

    if (failure == OpenFailure::BadFile) {
        static const std::string kCompanions[] = {"-wal", "-shm"};
        std::string move_error;
        const std::string aside = set_aside(db_path, "unreadable", 3, &move_error, kCompanions);
        if (aside.empty()) {
            log_error(error + "; " + move_error + "; settings are kept in memory for this run");
            // Never tried again: the file at db_path is bad, so nothing could be stored there.
            return open_in_memory();
        }
        log_error(error + "; moved it to " + aside + " and started an empty settings store");
        store = open(db_path, &error, {}, &failure);
        if (store) return store;
    }
    // The file is fine but cannot be used now (a full disk cannot grow the shared index):
    // keep the index in this process.
    const std::string shared_error = error;
    store = open(db_path, &error, {.exclusive = true}, &failure);
    if (store) {
        log_error(shared_error + "; opened it for this process alone");
        return store;
    }
    // Not even for this process (a read-only folder cannot hold the write-ahead log): the
    // settings as stored are read into memory, so the run still sees them, and each flush
    // says that nothing reached the file.
    const std::string exclusive_error = error;
    // SQLite calls a read-only file system an I/O error; the folder says what it is.
    const std::string folder = folder_of(db_path);
    std::string reason = exclusive_error;  // what each flush will say
    std::string why;
    if (::access(folder.c_str(), W_OK) != 0) {
        reason = folder + ": " + std::strerror(errno);
        why = " (" + reason + ")";
    }
    if (auto file = open(db_path, &error, {.read_only = true})) {
        store = open_in_memory();
        // An empty file copies as a database without tables (its settings table was only a
        // temporary one of the reading connection), so the table is made after the copy.
        if (copy_database(file->db_, store->db_, error) == SQLITE_OK &&
            create_table(store->db_, kSchema, error) == SQLITE_OK) {
            store->keep_in_memory(db_path, reason);
            log_error(exclusive_error + why + "; read its settings into memory for this run");
            return store;
        }
    }
    log_error(exclusive_error + why + "; settings are kept in memory for this run");
    store = open_in_memory();
    store->keep_in_memory(db_path, reason);
    return store;
}

std::unique_ptr<SettingsStore> SettingsStore::open_in_memory() {
    std::string error;
    auto store = open(":memory:", &error);
    if (!store) throw std::runtime_error(error);  // only when out of memory
    return store;
}

SettingsStore::SettingsStore(sqlite3* db, std::string path) : db_(db), path_(std::move(path)) {}

SettingsStore::~SettingsStore() {
    flush();
    if (g_current == this) g_current = nullptr;
    for (sqlite3_stmt* stmt : statements_) sqlite3_finalize(stmt);
    sqlite3_close_v2(db_);
}

bool SettingsStore::prepare(std::string* error) {
    static constexpr const char* kSql[kStatementCount] = {
        "SELECT kind, value FROM settings WHERE key = ?1",
        ("INSERT INTO settings (key, kind, value) VALUES (?1, ?2, ?3)"
         " ON CONFLICT (key) DO UPDATE SET kind = excluded.kind, value = excluded.value"),
        "DELETE FROM settings WHERE key = ?1",
        "DELETE FROM settings",
        "SELECT key, kind, value FROM settings ORDER BY key",
        // Takes the write lock at once, so contention shows before any change is made.
        "BEGIN IMMEDIATE",
        "COMMIT",
        "ROLLBACK",
    };
    for (int i = 0; i < kStatementCount; ++i) {
        if (sqlite3_prepare_v3(db_, kSql[i], -1, SQLITE_PREPARE_PERSISTENT, &statements_[i],
                               nullptr) != SQLITE_OK) {
            *error = sqlite3_errmsg(db_);
            return false;
        }
    }
    return true;
}

void SettingsStore::report(std::string_view what, std::string_view key) {
    std::string line = "settings store " + path_ + ": " + std::string(what);
    if (!key.empty()) {
        line += " '";
        line += key;
        line += "'";
    }
    line += " failed: ";
    line += sqlite3_errmsg(db_);
    log_error(line);
}

bool SettingsStore::find(std::string_view key, std::string_view what) {
    sqlite3_stmt* stmt = statements_[kGet];
    bind_text(stmt, 1, key);
    const int rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW) return true;
    if (rc != SQLITE_DONE) report(what, key);
    sqlite3_reset(stmt);
    return false;
}

const std::optional<SettingsStore::Value>* SettingsStore::pending_value(
    std::string_view key) const {
    static const std::optional<Value> kCleared;
    if (auto it = pending_.find(key); it != pending_.end()) return &it->second;
    return pending_clear_ ? &kCleared : nullptr;
}

template <class T>
T SettingsStore::read(std::string_view key, std::string_view what, T fallback) {
    if (const std::optional<Value>* value = pending_value(key)) {
        const T* held = *value ? std::get_if<T>(&**value) : nullptr;
        if (held == nullptr) return fallback;
        if constexpr (std::is_same_v<T, float>) {
            if (std::isnan(*held)) return std::numeric_limits<float>::quiet_NaN();  // as stored
        }
        return *held;
    }
    if (!find(key, what)) return fallback;
    sqlite3_stmt* stmt = statements_[kGet];
    const int kind = sqlite3_column_int(stmt, 0);
    T value = fallback;
    if constexpr (std::is_same_v<T, int>) {
        if (kind == kKindInt) value = sqlite3_column_int(stmt, 1);
    } else if constexpr (std::is_same_v<T, float>) {
        if (kind == kKindFloat) value = column_float(stmt, 1);
    } else {
        if (kind == kKindString) value = column_string(stmt, 1);
    }
    sqlite3_reset(stmt);
    return value;
}

int SettingsStore::get_int(std::string_view key, int fallback) {
    return read<int>(key, "get_int", fallback);
}

float SettingsStore::get_float(std::string_view key, float fallback) {
    return read<float>(key, "get_float", fallback);
}

std::string SettingsStore::get_string(std::string_view key, std::string_view fallback) {
    return read<std::string>(key, "get_string", std::string(fallback));
}

bool SettingsStore::has_key(std::string_view key) {
    if (const std::optional<Value>* value = pending_value(key)) return value->has_value();
    const bool found = find(key, "has_key");
    if (found) sqlite3_reset(statements_[kGet]);
    return found;
}

std::vector<SettingsStore::Entry> SettingsStore::list() {
    std::map<std::string, Entry, std::less<>> entries;
    if (!pending_clear_) {
        sqlite3_stmt* stmt = statements_[kList];
        int rc;
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            Entry entry;
            entry.key = column_string(stmt, 0);
            switch (sqlite3_column_int(stmt, 1)) {
                case kKindInt:
                    entry.kind = Entry::Kind::Int;
                    entry.text = std::to_string(sqlite3_column_int(stmt, 2));
                    break;
                case kKindFloat:
                    entry.kind = Entry::Kind::Float;
                    entry.text = float_text(column_float(stmt, 2));
                    break;
                default:  // the schema allows no other kind
                    entry.kind = Entry::Kind::String;
                    entry.text = column_string(stmt, 2);
                    break;
            }
            std::string key = entry.key;
            entries.insert_or_assign(std::move(key), std::move(entry));
        }
        if (rc != SQLITE_DONE) report("list", {});
        sqlite3_reset(stmt);
    }
    for (const auto& [key, value] : pending_) {
        if (!value) {
            entries.erase(key);
            continue;
        }
        Entry entry;
        entry.key = key;
        if (const int* i = std::get_if<int>(&*value)) {
            entry.kind = Entry::Kind::Int;
            entry.text = std::to_string(*i);
        } else if (const float* f = std::get_if<float>(&*value)) {
            entry.kind = Entry::Kind::Float;
            entry.text = float_text(std::isnan(*f) ? std::numeric_limits<float>::quiet_NaN() : *f);
        } else {
            entry.kind = Entry::Kind::String;
            entry.text = std::get<std::string>(*value);
        }
        entries.insert_or_assign(key, std::move(entry));
    }
    // std::map orders std::string keys by unsigned bytes, as the table's BINARY order does.
    std::vector<Entry> sorted;
    sorted.reserve(entries.size());
    for (auto& [key, entry] : entries) sorted.push_back(std::move(entry));
    return sorted;
}

void SettingsStore::pend(std::string_view key, std::optional<Value> value) {
    if (auto it = pending_.find(key); it != pending_.end())
        it->second = std::move(value);
    else
        pending_.emplace(std::string(key), std::move(value));
}

void SettingsStore::set_int(std::string_view key, int value) {
    pend(key, Value(value));
}

void SettingsStore::set_float(std::string_view key, float value) {
    pend(key, Value(value));
}

void SettingsStore::set_string(std::string_view key, std::string_view value) {
    pend(key, Value(std::string(value)));
}

void SettingsStore::delete_key(std::string_view key) {
    pend(key, std::nullopt);
}

void SettingsStore::delete_all() {
    pending_.clear();
    pending_clear_ = true;
}

bool SettingsStore::store_pending(std::string& error) {
    // Steps one statement whose parameters are bound; false (error set) on failure.
    const auto step = [&](sqlite3_stmt* stmt, int done) {
        const bool ok = sqlite3_step(stmt) == done;
        if (!ok) error = sqlite3_errmsg(db_);
        sqlite3_reset(stmt);
        return ok;
    };
    if (!step(statements_[kBegin], SQLITE_DONE)) return false;
    bool ok = !pending_clear_ || step(statements_[kDeleteAll], SQLITE_DONE);
    for (auto it = pending_.begin(); ok && it != pending_.end(); ++it) {
        const std::string& key = it->first;
        if (!it->second) {
            sqlite3_stmt* stmt = statements_[kDelete];
            bind_text(stmt, 1, key);
            ok = step(stmt, SQLITE_DONE);
            continue;
        }
        sqlite3_stmt* stmt = statements_[kSet];
        bind_text(stmt, 1, key);
        const Value& value = *it->second;
        if (const int* i = std::get_if<int>(&value)) {
            sqlite3_bind_int(stmt, 2, kKindInt);
            sqlite3_bind_int(stmt, 3, *i);
        } else if (const float* f = std::get_if<float>(&value)) {
            sqlite3_bind_int(stmt, 2, kKindFloat);
            if (std::isnan(*f))
                sqlite3_bind_null(stmt, 3);  // what SQLite would store for a NaN anyway
            else
                sqlite3_bind_double(stmt, 3, *f);
        } else {
            sqlite3_bind_int(stmt, 2, kKindString);
            bind_text(stmt, 3, std::get<std::string>(value));
        }
        ok = step(stmt, SQLITE_DONE);
    }
    ok = ok && step(statements_[kCommit], SQLITE_DONE);
    if (!ok) {
        // Some errors (disk full, I/O) roll the transaction back themselves.
        if (sqlite3_get_autocommit(db_) == 0) sqlite3_step(statements_[kRollback]);
        sqlite3_reset(statements_[kRollback]);
        return false;
    }
    pending_.clear();
    pending_clear_ = false;
    return true;
}

bool SettingsStore::flush() {
    if (!dirty()) return true;
    std::string error;
    bool ok = memory_reason_.empty() || reach_file(error);
    if (!ok) error = memory_reason_;  // the first reason is the one the player's folder has
    if (ok && (pending_clear_ || !pending_.empty())) {
        // While storing is stopped each flush tries once without waiting for a lock, so a
        // lock held for long costs no frames; a first try rides out a short one.
        sqlite3_busy_timeout(db_, storing_.failing() ? 0 : kBusyTimeoutMs);
        ok = store_pending(error);
        sqlite3_busy_timeout(db_, kBusyTimeoutMs);
    }
    if (ok && (needs_new_file_ || !file_is_in_place())) {
        needs_new_file_ = true;
        ok = recreate_file(error);
        needs_new_file_ = !ok;
    }
    if (!ok) {
        storing_.failed("settings store " + path_ + ": flush failed: " + error +
                        "; its settings are kept in memory and stored when a flush can");
        return false;
    }
    storing_.cleared("settings store " + path_ + ": stored every setting kept in memory");
    return true;
}

void SettingsStore::keep_in_memory(const std::string& home, const std::string& reason) {
    path_ = home;
    memory_reason_ = reason;
}

bool SettingsStore::reach_file(std::string& error) {
    // Another file may have taken the place of the one that could not be used; whatever
    // is there now gets this run's writes on top of what it holds.
    auto file = open(path_, &error);
    if (!file) file = open(path_, &error, {.exclusive = true});
    if (!file) return false;
    memory_reason_.clear();
    take_connection(*file);
    return true;
}

void SettingsStore::take_connection(SettingsStore& other) {
    std::swap(db_, other.db_);
    std::swap(statements_, other.statements_);
    remember_file();
}

void SettingsStore::remember_file() {
    struct stat info {};
    has_file_ = path_ != ":memory:" && memory_reason_.empty() && ::stat(path_.c_str(), &info) == 0;
    file_device_ = has_file_ ? static_cast<uint64_t>(info.st_dev) : 0;
    file_inode_ = has_file_ ? static_cast<uint64_t>(info.st_ino) : 0;
}

bool SettingsStore::file_is_in_place() const {
    if (!has_file_) return true;
    struct stat info {};
    return ::stat(path_.c_str(), &info) == 0 &&
           static_cast<uint64_t>(info.st_dev) == file_device_ &&
           static_cast<uint64_t>(info.st_ino) == file_inode_;
}

bool SettingsStore::recreate_file(std::string& error) {
    // The open connection still holds every setting, those of this run included; a new
    // file at the same place takes them all, and later writes go there.
    auto fresh = ensure_folder(folder_of(path_), &error) ? open(path_, &error) : nullptr;
    if (fresh && copy_database(db_, fresh->db_, error) != SQLITE_OK) fresh.reset();
    if (!fresh) {
        error = "the database file was removed, and a new one cannot be made: " + error;
        return false;
    }
    take_connection(*fresh);
    log_error("settings store " + path_ +
              ": the database file was removed; wrote every setting into a new one");
    return true;
}

SettingsStore* SettingsStore::find() {
    return g_current;
}

void SettingsStore::set_current(SettingsStore* store) {
    g_current = store;
}

}  // namespace wp
