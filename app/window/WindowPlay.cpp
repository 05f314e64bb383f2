// The window's play of a run, in `wildpaw-window` only: the one place the front end reaches
// the renderer, so `wildpaw` and the tests link no SDL or GL.
#include <cstdio>
#include <optional>
#include <string>

#include "app/RunStaging.h"
#include "app/WindowRun.h"
#include "core/DeploymentSettings.h"
#include "platform/engine/engine.h"
#include "platform/input/player_input.h"
#include "render/window_app.h"
#include "scenes/GameRun.h"

namespace {

std::optional<int> PlayInWindow(GameRun& run, double seconds, const FrontEndOptions& o,
                                wp::InputScript& script, const BeforeStep& before_step) {
    wp::Engine& engine = run.engine();
    wp::WindowOptions w;
    w.width = o.width;
    w.height = o.height;
    w.fullscreen = o.fullscreen;
    w.fps_cap = o.fps_cap;
    w.screenshot = o.screenshot;
    w.dump_ui = o.dump_ui;
    w.at = o.at;
    w.seconds = seconds;
    w.bench_frames = o.bench_frames;
    w.script = o.input_script.empty() ? nullptr : &script;
    w.before_step = before_step;
    w.devices_off = o.devices_off;
    w.free_camera = [&engine] { return FreeCameraOn(engine); };
    w.store_web_details_prefix = DeploymentSettings::StoreWebDetailsPrefix;
    ReflectionsOff reflections_off(o.no_reflection);
    CrowdStaging crowd(o.bench_crowd && o.bench_frames > 0);
    std::string error;
    const wp::WindowResult result = wp::run_window(
        engine,
        [&](double delta) {
            reflections_off.apply(engine);
            run.frame(delta);
            reflections_off.apply(engine);
            crowd.apply();
        },
        w, &error);
    if (result == wp::WindowResult::Done) return 0;
    if (result == wp::WindowResult::Failed || !o.screenshot.empty() || o.bench_frames > 0) {
        std::fprintf(stderr, "wildpaw: %s\n", error.c_str());
        return 1;
    }
    std::fprintf(stderr, "wildpaw: %s; running without a window (Ctrl-C stops it)\n",
                 error.c_str());
    return std::nullopt;
}

// Set during static initialisation, ahead of `main`'s hand-over check.
const bool kWindowPlaySet = (SetWindowPlay(&PlayInWindow), true);

}  // namespace
