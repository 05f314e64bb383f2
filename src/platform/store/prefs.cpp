/*
 * Each call asks SettingsStore::find() for the current store and forwards to it, or uses a
 * process-local map when there is none. The choice is made afresh every time and nothing is copied
 * between the two, so values written to the map are hidden once a store is set and show again when
 * it goes away. The map has no lock of its own.
 */
#include "platform/store/prefs.h"

#include <map>
#include <variant>

#include "platform/store/settings_store.h"

namespace wp {
namespace {

using Value = std::variant<int, float, std::string>;

// The transparent std::less<> lets find() take a string_view without building a std::string.
std::map<std::string, Value, std::less<>>& memory() {
    static std::map<std::string, Value, std::less<>> table;
    return table;
}

// A value held as another type gives the fallback, unconverted: after set_int("a", 3),
// get_float("a", 1) returns 1.
template <class T>
T read_memory(std::string_view key, T fallback) {
    auto it = memory().find(key);
    if (it == memory().end()) return fallback;
    if (const T* v = std::get_if<T>(&it->second)) return *v;
    return fallback;
}

}  // namespace

int Prefs::get_int(std::string_view key, int fallback) {
    if (SettingsStore* s = SettingsStore::find()) return s->get_int(key, fallback);
    return read_memory<int>(key, fallback);
}

float Prefs::get_float(std::string_view key, float fallback) {
    if (SettingsStore* s = SettingsStore::find()) return s->get_float(key, fallback);
    return read_memory<float>(key, fallback);
}

std::string Prefs::get_string(std::string_view key, std::string_view fallback) {
    if (SettingsStore* s = SettingsStore::find()) return s->get_string(key, fallback);
    return read_memory<std::string>(key, std::string(fallback));
}

bool Prefs::has_key(std::string_view key) {
    if (SettingsStore* s = SettingsStore::find()) return s->has_key(key);
    return memory().find(key) != memory().end();
}

void Prefs::set_int(std::string_view key, int value) {
    if (SettingsStore* s = SettingsStore::find()) return s->set_int(key, value);
    memory().insert_or_assign(std::string(key), Value(value));
}

void Prefs::set_float(std::string_view key, float value) {
    if (SettingsStore* s = SettingsStore::find()) return s->set_float(key, value);
    memory().insert_or_assign(std::string(key), Value(value));
}

void Prefs::set_string(std::string_view key, std::string_view value) {
    if (SettingsStore* s = SettingsStore::find()) return s->set_string(key, value);
    memory().insert_or_assign(std::string(key), Value(std::string(value)));
}

void Prefs::delete_key(std::string_view key) {
    if (SettingsStore* s = SettingsStore::find()) return s->delete_key(key);
    // Erases through the iterator, since erasing by string_view needs C++23; an absent key is a
    // no-op.
    if (auto it = memory().find(key); it != memory().end()) memory().erase(it);
}

bool Prefs::save() {
    SettingsStore* s = SettingsStore::find();
    return s == nullptr || s->flush();
}

// Leaves a current SettingsStore untouched.
void Prefs::clear_memory() {
    memory().clear();
}

}  // namespace wp
