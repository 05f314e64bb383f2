// The windowed front end: an SDL2 window with a GL ES 3.0 context, the scene and HUD drawn
// each frame, and the player's devices fed into PlayerInput.
//
// The game keeps its fixed 1/60 s step: the wall clock decides how many game frames run
// before each drawn frame (at most kMaxCatchUp; a longer stall is dropped, as a paused
// process would be), so a windowed run and a headless run with the same seed and the same
// input are the same game. Screenshots, UI dumps and benchmarks step exactly one game
// frame per drawn frame, unpaced.
#pragma once

#include <functional>
#include <string>

namespace wp {

class Engine;
class InputScript;
class PlayerInput;
class UiScreen;

struct WindowOptions {
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    int fps_cap = 0;  // 0: vsync only
    std::string screenshot;  // PNG written at `at`, then the run ends
    std::string dump_ui;  // UI dump written at `at`
    // [Units: s of play: frames x 1/60 s, counted also while paused]; script times too
    double at = -1;
    double seconds = -1;  // stop after this much game time (negative: play on)
    int bench_frames = 0;  // render this many frames and print the frame-time line
    InputScript* script = nullptr;  // scripted input, delivered as device events
    // Runs before each game frame, after the device events and before the input is applied
    // to that frame: a bot's or a replay's input goes in here, at the same point of the
    // frame as in a headless run. `screen` is the window's.
    std::function<void(PlayerInput& input, const UiScreen& screen)> before_step;
    // A replay: keys, pointer, fingers, controllers and the ad cards are not read (only a
    // quit); before_step brings the recorded input.
    bool devices_off = false;
    // True while the free-flying camera is on: the moving keys then fly it and no longer
    // reach the character.
    std::function<bool()> free_camera;
    // While the window is up, opened links go to the system's opener; a store details link
    // ("market://details?id=X") goes to this followed by X, the store's web page.
    std::string store_web_details_prefix;
};

enum class WindowResult { Done, Failed, NoDisplay };

// Runs the game in a window until it quits (or the options' end). `step` runs one game
// frame of the given length. NoDisplay: no window could be opened (the caller runs
// headless); `error` says why.
WindowResult run_window(Engine& engine, const std::function<void(double)>& step,
                        const WindowOptions& options, std::string* error);

// Frames run at most before one drawn frame.
inline constexpr int kMaxCatchUp = 4;

}  // namespace wp
