// Prefs: the game's view of the key-value settings store of this run.
//
// Reads and writes go to the current SettingsStore (set_settings_store); with none set —
// unit tests of single components — they go to a memory-only table of this process, so
// game code never has to check. Static functions: there is no Prefs object to reach.
#pragma once

#include <string>
#include <string_view>

namespace wp {

class Prefs {
public:
    static int get_int(std::string_view key, int fallback = 0);
    static float get_float(std::string_view key, float fallback = 0);
    static std::string get_string(std::string_view key, std::string_view fallback = {});
    static bool has_key(std::string_view key);
    static void set_int(std::string_view key, int value);
    static void set_float(std::string_view key, float value);
    static void set_string(std::string_view key, std::string_view value);
    static void delete_key(std::string_view key);
    // Makes every write so far durable. False when some write since the last save was not
    // stored (each failure was logged); true with no settings store (memory only).
    static bool save();
    // Empties the memory-only table (tests).
    static void clear_memory();
};

}  // namespace wp
