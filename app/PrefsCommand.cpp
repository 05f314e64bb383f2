#include "app/PrefsCommand.h"

#include <charconv>
#include <memory>
#include <ostream>

#include <unistd.h>

#include "platform/store/atomic_file.h"
#include "platform/store/data_folder.h"
#include "platform/store/regular_file.h"
#include "platform/store/settings_store.h"

namespace {

const char* KindName(wp::SettingsStore::Entry::Kind kind) {
    switch (kind) {
        case wp::SettingsStore::Entry::Kind::Int:
            return "int";
        case wp::SettingsStore::Entry::Kind::Float:
            return "float";
        case wp::SettingsStore::Entry::Kind::String:
            return "string";
    }
    return "?";
}

std::string DatabasePath(const std::string& data_dir) {
    return data_dir + "/settings.db";
}

// For `set`: creates the folder and the database when missing.
std::unique_ptr<wp::SettingsStore> OpenForWriting(const std::string& data_dir, std::ostream& err) {
    std::string error;
    if (!wp::ensure_folder(data_dir, &error)) {
        err << "wildpaw: " << error << "\n";
        return nullptr;
    }
    auto store = wp::SettingsStore::open(DatabasePath(data_dir), &error);
    if (!store) err << "wildpaw: " << error << "\n";
    return store;
}

// For `list` and `get`: creates nothing. A missing folder or database reads as an empty
// store; `missing` then says so. Null (with a line) when the database does not read.
std::unique_ptr<wp::SettingsStore> OpenForReading(const std::string& data_dir, bool& missing,
                                                  std::ostream& err) {
    const std::string path = DatabasePath(data_dir);
    std::string error;
    // Something other than a file at the name is not "no settings": say what stands there.
    if (wp::name_taken(path) && !wp::file_exists(path)) {
        const int fd = wp::open_regular_file(path, &error);
        if (fd < 0) {
            err << "wildpaw: " << error << "\n";
            return nullptr;
        }
        ::close(fd);
    }
    missing = !wp::file_exists(path);
    if (missing) return wp::SettingsStore::open_in_memory();
    auto store = wp::SettingsStore::open(path, &error, {.read_only = true});
    if (!store) err << "wildpaw: " << error << "\n";
    return store;
}

// One line per key: tab-separated fields, so the key and the value are escaped: a
// backslash as \\, tab, newline and carriage return as \t, \n, \r, any other control
// byte as \xHH. Other bytes (UTF-8 text) are printed as they are.
std::string Escaped(const std::string& text) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        switch (c) {
            case '\\':
                out += "\\\\";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            default:
                if (u < 0x20 || u == 0x7F) {
                    out += "\\x";
                    out += kHex[u >> 4];
                    out += kHex[u & 0xF];
                } else {
                    out += c;
                }
        }
    }
    return out;
}

template <class T>
bool ParseWhole(const std::string& text, T& value) {
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && ptr == end && !text.empty();
}

}  // namespace

int PrefsList(const std::string& data_dir, std::ostream& out, std::ostream& err) {
    bool missing = false;
    auto store = OpenForReading(data_dir, missing, err);
    if (!store) return 1;
    const auto entries = store->list();
    if (entries.empty()) {
        err << "wildpaw: no settings stored in " << DatabasePath(data_dir)
            << (missing ? " (there is no such file)" : "") << "\n";
        return 0;
    }
    for (const auto& e : entries)
        out << Escaped(e.key) << '\t' << KindName(e.kind) << '\t' << Escaped(e.text) << '\n';
    return 0;
}

int PrefsGet(const std::string& data_dir, const std::string& key, std::ostream& out,
             std::ostream& err) {
    bool missing = false;
    auto store = OpenForReading(data_dir, missing, err);
    if (!store) return 1;
    for (const auto& e : store->list()) {
        if (e.key == key) {
            out << e.text << '\n';
            return 0;
        }
    }
    err << "wildpaw: no key '" << key << "'\n";
    return 1;
}

int PrefsSet(const std::string& data_dir, const std::string& key, const std::string& value,
             PrefsKind kind, std::ostream& err) {
    auto store = OpenForWriting(data_dir, err);
    if (!store) return 1;
    switch (kind) {
        case PrefsKind::Int: {
            int v = 0;
            if (!ParseWhole(value, v)) {
                err << "wildpaw: '" << value << "' is not an integer\n";
                return 2;
            }
            store->set_int(key, v);
            break;
        }
        case PrefsKind::Float: {
            float v = 0;
            if (!ParseWhole(value, v)) {
                err << "wildpaw: '" << value << "' is not a number\n";
                return 2;
            }
            store->set_float(key, v);
            break;
        }
        case PrefsKind::String:
            store->set_string(key, value);
            break;
    }
    // The store has said why on its own line (locked, read-only, full disk).
    if (!store->flush()) {
        err << "wildpaw: '" << key << "' was not stored in " << DatabasePath(data_dir) << "\n";
        return 1;
    }
    return 0;
}
