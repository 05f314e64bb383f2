#include "app/PrefsCommand.h"

#include <charconv>
#include <memory>
#include <ostream>

#include "platform/store/data_folder.h"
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

std::unique_ptr<wp::SettingsStore> OpenStore(const std::string& data_dir, std::ostream& err) {
    std::string error;
    if (!wp::ensure_folder(data_dir, &error)) {
        err << "wildpaw: " << error << "\n";
        return nullptr;
    }
    auto store = wp::SettingsStore::open(data_dir + "/settings.db", &error);
    if (!store) err << "wildpaw: " << error << "\n";
    return store;
}

template <class T>
bool ParseWhole(const std::string& text, T& value) {
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && ptr == end && !text.empty();
}

}  // namespace

int PrefsList(const std::string& data_dir, std::ostream& out, std::ostream& err) {
    auto store = OpenStore(data_dir, err);
    if (!store) return 1;
    for (const auto& e : store->list())
        out << e.key << '\t' << KindName(e.kind) << '\t' << e.text << '\n';
    return 0;
}

int PrefsGet(const std::string& data_dir, const std::string& key, std::ostream& out,
             std::ostream& err) {
    auto store = OpenStore(data_dir, err);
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
    auto store = OpenStore(data_dir, err);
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
    store->flush();
    return 0;
}
