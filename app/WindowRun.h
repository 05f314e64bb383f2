// The front end's options and run: the window (default), or headless with scripted input
// and a UI dump.
#pragma once

#include <string>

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
};

// Adds --window, --fullscreen, --fps-cap, --screenshot, --at, --dump-ui, --bench-frames and
// --input to `app`, and the bindings to its help text.
void AddFrontEndOptions(CLI::App& app, FrontEndOptions& options);

// Plays `run`: headless at the fixed step, or in a window (without a display: says so and
// runs headless, paced to the wall clock). Returns the process exit code.
int RunFrontEnd(GameRun& run, bool headless, double seconds, const FrontEndOptions& options);
