// KeyState: which keyboard keys are held, for components that read keys themselves (a free
// camera, debug switches). The windowed front end reports key changes between game frames;
// tests and input scripts do the same headless.
//
// Every call is reported to the input journal (input_journal.h). Static functions over the
// current engine's key table: there is no KeyState object to reach.
//
// Key names are case-insensitive: letters ("w"), "up", "down", "left", "right", "space",
// "shift", "escape", "f1" ... "f12".
#pragma once

#include <string_view>

namespace wp {

class KeyState {
public:
    // Reports that `key` went down or up. [Limit: called between frames]
    static void key_down(std::string_view key);
    static void key_up(std::string_view key);
    // Lets go of every key (the window lost focus).
    static void release_all();

    // Held now.
    static bool held(std::string_view key);
    // Went down just before the current frame began (true for one frame per press).
    static bool pressed(std::string_view key);
};

}  // namespace wp
