// The front end's options and run: the window (default), or headless with scripted input
// and a UI dump.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace CLI {
class App;
}
namespace wp {
class InputScript;
class PlayerInput;
class UiScreen;
}  // namespace wp
class GameRun;

// Input that comes from the program rather than a device (a bot, a replay): called before
// every game frame, after the device events and scripted input of that frame, before the
// input is applied to it; the same point of the frame in the window and headless.
using BeforeStep = std::function<void(wp::PlayerInput& input, const wp::UiScreen& screen)>;

struct FrontEndOptions {
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    int fps_cap = 0;
    std::string screenshot;
    std::string dump_ui;
    double at = -1;
    int bench_frames = 0;
    std::string input_script;
    bool no_reflection = false;
    bool bench_crowd = false;
    std::vector<std::string> ad_preview;  // --ad-preview (app/AdPreview.h)
    bool ui_preview = false;  // --ui-preview (app/UiPreview.h)
    bool devices_off = false;  // a replay: the window reads no device but a quit
};

// Adds --window, --fullscreen, --fps-cap, --screenshot, --at, --dump-ui, --bench-frames,
// --bench-crowd, --input, --no-reflection, --ad-preview and --ui-preview to `app`.
void AddFrontEndOptions(CLI::App& app, FrontEndOptions& options);
// The controls in the window, for the help text.
const char* FrontEndBindings();

// The window front end's play of a run that wants a window: its exit code, or -1 when no
// window could be opened (it has said so) and the run goes on without one.
using WindowPlay = int (*)(GameRun& run, double seconds, const FrontEndOptions& options,
                           wp::InputScript& script, const BeforeStep& before_step);
// Only `wildpaw-window` has one: app/window/WindowPlay.cpp sets it before `main` runs, so
// the same front end hands over to the window in `wildpaw` and opens it in `wildpaw-window`.
void SetWindowPlay(WindowPlay play);

// Remembers the command line, for handing it over to the window front end.
void SetFrontEndCommandLine(int argc, char** argv);
// In `wildpaw`: when the options want a window, replaces this process with
// `wildpaw-window` (next to it) on the same command line. Returns only when no hand-over
// happens: -1 to go on here (no window wanted, or the window front end is missing: then it
// says so and the run goes on headless).
int HandOverToWindow(bool headless, const FrontEndOptions& options);

// Plays `run`: headless at the fixed step, or in a window (without a display: says so and
// runs headless, paced to the wall clock). With `before_step` a headless run steps as a
// scripted one does. Returns the process exit code.
int RunFrontEnd(GameRun& run, bool headless, double seconds, const FrontEndOptions& options,
                const BeforeStep& before_step = {});
