// The window's play of a run, in `wildpaw-window` only: the one place the front end reaches
// the renderer, so `wildpaw` and the tests link no SDL or GL. It registers itself before
// `main` runs (SetWindowPlay).
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "app/RunHooks.h"
#include "app/WindowRun.h"
#include "core/DeploymentSettings.h"
#include "platform/engine/engine.h"
#include "platform/frontend/frame_loop.h"
#include "render/window_app.h"
#include "scenes/GameRun.h"

namespace {

// --bench-frames: the times of N drawn frames, printed as one JSON line.
class BenchHook : public wp::FrameHook {
public:
    BenchHook(const wp::WindowFrontEnd& window, int frames) : window_(window), frames_(frames) {}
    // Appends one entry to each of the three lists per pass, so they stay the same length. The
    // result is true while more passes are wanted: with frames_ at 3 it is true, true, then false.
    bool after_pass(wp::Engine&, const wp::FramePassTimes& t) override {
        frame_ms_.push_back(t.total * 1000);
        step_ms_.push_back(t.steps * 1000);
        render_ms_.push_back(t.draw * 1000);
        // Keeps the peak of the run, not a sum or the last frame's count.
        triangles_ = std::max(triangles_, window_.triangles());
        return static_cast<int>(frame_ms_.size()) < frames_;
    }
    void print() const {
        // The shares are ratios of totals, so long frames weigh more. Frames of 10 ms and 30 ms
        // that each draw for 5 ms give 10 / 40 = 0.25, not the 0.333 mean of their own ratios.
        double steps_total = 0, render_total = 0, all = 0;
        for (size_t i = 0; i < frame_ms_.size(); ++i) {
            steps_total += step_ms_[i];
            render_total += render_ms_[i];
            all += frame_ms_[i];
        }
        int w = 0, h = 0;
        window_.size(w, h);
        std::printf(
            "{\"frames\": %zu, \"width\": %d, \"height\": %d, \"median_ms\": %.3f, \"p95_ms\": "
            "%.3f, \"render_share\": %.3f, \"game_step_share\": %.3f, \"triangles\": %llu}\n",
            frame_ms_.size(), w, h, Percentile(frame_ms_, 0.5), Percentile(frame_ms_, 0.95),
            all > 0 ? render_total / all : 0.0, all > 0 ? steps_total / all : 0.0,
            static_cast<unsigned long long>(triangles_));
        std::fflush(stdout);
    }

private:
    // Takes its own copy, because sorting the member list would break its pairing by index with
    // the other two. Picks the nearest sample without interpolating: of 10 samples, 0.5 gives 4.5,
    // rounded to index 5, and 0.95 gives 8.55, rounded to index 9, the largest.
    static double Percentile(std::vector<double> v, double p) {
        // Without this, size() - 1 would wrap around on an empty list.
        if (v.empty()) return 0;
        std::sort(v.begin(), v.end());
        const size_t i = std::min(
            v.size() - 1, static_cast<size_t>(std::lround(p * static_cast<double>(v.size() - 1))));
        return v[i];
    }
    const wp::WindowFrontEnd& window_;
    int frames_;
    std::vector<double> frame_ms_, step_ms_, render_ms_;
    uint64_t triangles_ = 0;
};

wp::WindowOptions WindowOptionsOf(wp::Engine& engine, const FrontEndOptions& o) {
    wp::WindowOptions w;
    w.width = o.width;
    w.height = o.height;
    w.fullscreen = o.fullscreen;
    w.fps_cap = o.fps_cap;
    w.unpaced = !o.screenshot.empty() || !o.dump_ui.empty() || o.bench_frames > 0;
    w.finish_each_draw = o.bench_frames > 0;
    w.devices_off = o.devices_off;
    // Holds the engine by reference and asks at each call, so the engine must outlive every copy
    // of these options.
    w.free_camera = [&engine] { return FreeCameraOn(engine); };
    w.store_web_details_prefix = DeploymentSettings::StoreWebDetailsPrefix;
    return w;
}

// In a window. Returns the exit code, or -1 when no window could be opened: then it has
// said so and the run goes on without one.
int RunInWindow(GameRun& run, double seconds, const FrontEndOptions& o, wp::InputScript& script,
                const BeforeStep& before_step) {
    wp::Engine& engine = run.engine();
    wp::WindowFrontEnd window(engine);
    std::string error;
    const wp::WindowResult opened = window.start(WindowOptionsOf(engine, o), &error);
    // A screenshot or a benchmark cannot do without the window, so for those a missing display
    // falls through to the error below and exit code 1.
    if (opened == wp::WindowResult::NoDisplay && o.screenshot.empty() && o.bench_frames == 0) {
        std::fprintf(stderr, "wildpaw: %s; running without a window (Ctrl-C stops it)\n",
                     error.c_str());
        return -1;
    }
    if (opened != wp::WindowResult::Done) {
        std::fprintf(stderr, "wildpaw: %s\n", error.c_str());
        return 1;
    }
    // The lambda refers to the local window, which is declared earlier and so is destroyed after
    // the hooks.
    RunHooks hooks(o, script, before_step, [&window](const std::string& path, std::string* e) {
        return window.write_png(path, e);
    });
    BenchHook bench(window, o.bench_frames);
    if (o.bench_frames > 0) hooks.add(&bench);
    if (wp::run_frame_loop(engine, Stepper(run), window, hooks.list(), seconds, &error) ==
        wp::LoopEnd::Failed) {
        std::fprintf(stderr, "wildpaw: %s\n", error.c_str());
        return 1;
    }
    // Reached only when the loop did not fail, so a failed run prints no JSON line.
    if (o.bench_frames > 0) bench.print();
    return 0;
}
// The comma operator drops the call's own result and yields true, which lets the call serve as a
// constant's initialiser.
const bool kRegistered = (SetWindowPlay(&RunInWindow), true);

}  // namespace
