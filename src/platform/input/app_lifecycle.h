// AppLifecycle: turns what a window system and a phone's OS say about the app into the
// engine's background state (Engine::set_application_paused), so the game and its ads stop
// while nobody can see them and the app-open rules run when the player comes back.
//
// What counts as the background:
//   - the OS's app events (a phone's home button, another app in front): at once;
//   - the window minimised or hidden: at once, as a phone's home button;
//   - the window's keyboard focus lost: only once it has stayed away kFocusGrace seconds.
//     A desktop window loses its focus for many small reasons (a notification, a click on
//     another screen, a glance at a chat) while the game is still in view; on a phone the
//     same (a pulled-down shade, a dialog over the app) takes the focus without pausing the
//     app. Only a longer absence is the player leaving, and only that pauses the game and
//     brings an app-open ad on return.
// Restoring or showing the window, or its focus coming back, brings the app to the front
// (once nothing else keeps it behind). Each change writes one line to the debug log and
// reports itself to the input journal, so a replay pauses where the recorded run did.
#pragma once

#include <string_view>

namespace wp {

class Engine;

class AppLifecycle {
public:
    enum class Signal {
        AppBackground,  // the OS: the app will go / went behind
        AppForeground,  // the OS: the app came back to the front
        Minimised,
        Restored,
        Hidden,
        Shown,
        FocusLost,
        FocusGained,
    };
    // How long a focus loss lasts before it counts. [Units: s of wall clock]
    static constexpr double kFocusGrace = 2.0;

    explicit AppLifecycle(Engine& engine) : engine_(engine) {}

    // One event at wall-clock time `now`. [Units: s]
    void on(Signal signal, double now);
    // Once per drawn frame: a focus loss older than kFocusGrace now counts.
    void poll(double now);
    bool in_background() const { return background_; }

private:
    void apply(double now);

    Engine& engine_;
    bool os_background_ = false;
    bool minimised_ = false;
    bool hidden_ = false;
    bool unfocused_ = false;
    double focus_lost_at_ = 0;
    bool background_ = false;
};

}  // namespace wp
