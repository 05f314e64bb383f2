// The front end's options and run: the window (default), or headless with scripted input
// and a UI dump.
#pragma once

#include <string>
#include <vector>

namespace CLI {
class App;
}
class GameRun;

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
};

// Adds --window, --fullscreen, --fps-cap, --screenshot, --at, --dump-ui, --bench-frames,
// --bench-crowd, --input, --no-reflection, --ad-preview and --ui-preview to `app`.
void AddFrontEndOptions(CLI::App& app, FrontEndOptions& options);
// The controls in the window, for the help text.
const char* FrontEndBindings();

// Remembers the command line, for handing it over to the window front end.
void SetFrontEndCommandLine(int argc, char** argv);
// In `wildpaw`: when the options want a window, replaces this process with
// `wildpaw-window` (next to it) on the same command line. Returns only when no hand-over
// happens: -1 to go on here (no window wanted, or the window front end is missing: then it
// says so and the run goes on headless).
int HandOverToWindow(bool headless, const FrontEndOptions& options);

// Plays `run`: headless at the fixed step, or in a window (without a display: says so and
// runs headless, paced to the wall clock). Returns the process exit code.
int RunFrontEnd(GameRun& run, bool headless, double seconds, const FrontEndOptions& options);
