#include "app/WindowRun.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <regex>
#include <vector>

#include <CLI/CLI.hpp>

#include "app/AdPreview.h"
#include "app/CommandLineChecks.h"
#include "app/RunHooks.h"
#include "app/UiPreview.h"

#include "core/DeploymentSettings.h"
#include "platform/engine/engine.h"
#include "platform/frontend/headless_front_end.h"
#include "platform/input/player_input.h"
#include "platform/ui/ui_screen.h"
#ifdef WILDPAW_WINDOW
#include "render/window_app.h"
#endif
#include "scenes/GameRun.h"

namespace {

constexpr const char* kBindings =
    "\nControls in the window:\n"
    "  W A S D / arrows   move            Shift        sprint\n"
    "  Space              jump            J / K        bite / claw\n"
    "  left mouse click   bite            E / Q        eat / drink\n"
    "  mouse drag, right-drag  turn the camera          wheel   zoom\n"
    "  Esc                back out of a panel or menu, else pause\n"
    "  F11 full screen    F3 frame rate    F4 water tuning panel\n"
    "  F5 free camera (W A S D move it, arrows turn it; F5 again back to the wolf)\n"
    "  Game controller: left stick moves, right stick turns the camera, A jump, X bite,\n"
    "  B claw, Y eat, RB drink, LB sprint, Start pause (plug in at any time)\n"
    "  Touch (or mouse as a finger): stick at the lower left, HUD buttons\n";

std::vector<char*> g_command_line;

bool wants_window(bool headless, const FrontEndOptions& o) {
    return !headless || !o.screenshot.empty() || o.bench_frames > 0;
}

bool headless_scripted(const FrontEndOptions& o) {
    return !o.dump_ui.empty() || !o.input_script.empty();
}

}  // namespace

void AddFrontEndOptions(CLI::App& app, FrontEndOptions& o) {
    app.add_option_function<std::string>(
           "--window",
           [&o](const std::string& size) {
               std::smatch m;
               if (!std::regex_match(size, m, std::regex(R"((\d{2,5})x(\d{2,5}))")))
                   throw CLI::ValidationError("--window", "expected WIDTHxHEIGHT, e.g. 1280x720");
               o.width = std::stoi(m[1]);
               o.height = std::stoi(m[2]);
           },
           "Window size WIDTHxHEIGHT (default 1280x720)")
        ->type_name("WxH");
    app.add_flag("--fullscreen", o.fullscreen, "Start in full screen (F11 toggles)");
    app.add_option("--fps-cap", o.fps_cap, "Draw at most N frames a second (vsync is on)")
        ->check(CLI::Range(1, 1000));
    app.add_option("--screenshot", o.screenshot, "Write a PNG of the window at --at, then exit")
        ->type_name("FILE")
        ->check(NotEmptyCheck("a file"));
    app.add_option("--dump-ui", o.dump_ui,
                   "Write the widgets and the camera as JSON at --at, then exit")
        ->type_name("FILE")
        ->check(NotEmptyCheck("a file"));
    app.add_option("--at", o.at,
                   "Seconds of play (frames x 1/60 s, also while paused) for --screenshot and "
                   "--dump-ui; --input times count the same")
        ->type_name("S")
        ->check(SecondsCheck());
    app.add_option("--bench-frames", o.bench_frames,
                   "Draw N frames and print one JSON line of frame times")
        ->check(CLI::Range(1, 1000000));
    app.add_flag("--bench-crowd", o.bench_crowd,
                 "With --bench-frames: first every pooled creature out around the character");
    app.add_option("--input", o.input_script, "Play a timed input script (keys, clicks)");
    app.add_flag("--no-reflection", o.no_reflection,
                 "Start with the water's planar reflection switched off");
    app.add_option("--ad-preview", o.ad_preview,
                   "Show a sample ad of this format from the mediation service as soon as it "
                   "is ready, or its debugging screen (repeatable)")
        ->type_name("FORMAT")
        ->check(CLI::IsMember(AdPreviewChoices()));
    app.add_flag("--ui-preview", o.ui_preview,
                 "Lay a sample panel over the scene: a picture and a scrolling list");
}

const char* FrontEndBindings() {
    return kBindings;
}

void SetFrontEndCommandLine(int argc, char** argv) {
    g_command_line.assign(argv, argv + argc);
    g_command_line.push_back(nullptr);
}

int HandOverToWindow(bool headless, const FrontEndOptions& o) {
#ifdef WILDPAW_WINDOW
    (void)headless;
    (void)o;
    return -1;  // this is the window front end
#else
    if (!wants_window(headless, o) || g_command_line.empty()) return -1;
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    const std::string window = (self.parent_path() / "wildpaw-window").string();
    execv(window.c_str(), g_command_line.data());
    std::fprintf(stderr, "wildpaw: the window front end (%s) cannot start: %s\n", window.c_str(),
                 std::strerror(errno));
    if (!o.screenshot.empty() || o.bench_frames > 0) return 1;
    return -1;
#endif
}

namespace {

int CheckCaptureMoment(const FrontEndOptions& o) {
    if ((!o.screenshot.empty() || !o.dump_ui.empty()) && o.at < 0) {
        std::fprintf(stderr, "wildpaw: --screenshot and --dump-ui need --at SECONDS\n");
        return 2;
    }
    return -1;
}

int LoadInputScript(const FrontEndOptions& o, wp::InputScript& script) {
    if (o.input_script.empty()) return -1;
    std::string error;
    if (script.load(o.input_script, &error)) return -1;
    std::fprintf(stderr, "wildpaw: %s\n", error.c_str());
    return 2;
}

// The hooks one run of the front end gives the frame loop, in the order they act.
class RunHooks {
public:
    RunHooks(const FrontEndOptions& o, wp::InputScript& script, const BeforeStep& before_step,
             CaptureHook::PngWriter png)
        : script_(script), before_step_(before_step), capture_(o, std::move(png)) {
        if (!o.input_script.empty()) list_.push_back(&script_);
        if (before_step) list_.push_back(&before_step_);
        if (o.no_reflection) list_.push_back(&reflections_off_);
        if (o.bench_crowd && o.bench_frames > 0) list_.push_back(&crowd_);
        if (!o.screenshot.empty() || !o.dump_ui.empty()) list_.push_back(&capture_);
    }
    void add(wp::FrameHook* hook) { list_.push_back(hook); }
    const std::vector<wp::FrameHook*>& list() const { return list_; }
    CaptureHook& capture() { return capture_; }

private:
    ScriptHook script_;
    BeforeStepHook before_step_;
    ReflectionsOff reflections_off_;
    CrowdStaging crowd_;
    CaptureHook capture_;
    std::vector<wp::FrameHook*> list_;
};

std::function<void(double)> Stepper(GameRun& run) {
    return [&run](double delta) { run.frame(delta); };
}

// Without a window: headless at the fixed step as fast as it goes, or paced to the wall
// clock when nothing scripts the run and it has no end (the windowless demo).
int RunWithoutWindow(GameRun& run, bool headless, double seconds, const FrontEndOptions& o,
                     bool scripted, RunHooks& hooks) {
    wp::Engine& engine = run.engine();
    wp::HeadlessOptions options;
    options.paced = !headless && seconds < 0 && !scripted;
    options.reads_input = scripted;
    options.screen = wp::UiScreen(o.width, o.height);
    options.free_camera = [&engine] { return FreeCameraOn(engine); };
    wp::HeadlessFrontEnd front(engine, options);
    std::string error;
    if (wp::run_frame_loop(engine, Stepper(run), front, hooks.list(), seconds, &error) ==
            wp::LoopEnd::Failed ||
        !hooks.capture().write_dump_if_missing(engine, &error)) {
        std::fprintf(stderr, "wildpaw: %s\n", error.c_str());
        return 1;
    }
    return 0;
}

#ifdef WILDPAW_WINDOW
// --bench-frames: the times of N drawn frames, printed as one JSON line.
class BenchHook : public wp::FrameHook {
public:
    BenchHook(const wp::WindowFrontEnd& window, int frames) : window_(window), frames_(frames) {}
    bool after_pass(wp::Engine&, const wp::FramePassTimes& t) override {
        frame_ms_.push_back(t.total * 1000);
        step_ms_.push_back(t.steps * 1000);
        render_ms_.push_back(t.draw * 1000);
        triangles_ = std::max(triangles_, window_.triangles());
        return static_cast<int>(frame_ms_.size()) < frames_;
    }
    void print() const {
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
    static double Percentile(std::vector<double> v, double p) {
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
    if (opened == wp::WindowResult::NoDisplay && o.screenshot.empty() && o.bench_frames == 0) {
        std::fprintf(stderr, "wildpaw: %s; running without a window (Ctrl-C stops it)\n",
                     error.c_str());
        return -1;
    }
    if (opened != wp::WindowResult::Done) {
        std::fprintf(stderr, "wildpaw: %s\n", error.c_str());
        return 1;
    }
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
    if (o.bench_frames > 0) bench.print();
    return 0;
}
#endif

}  // namespace

int RunFrontEnd(GameRun& run, bool headless, double seconds, const FrontEndOptions& o,
                const BeforeStep& before_step) {
    wp::Engine& engine = run.engine();
    StartAdPreview(engine, o.ad_preview);
    StartUiPreview(engine, o.ui_preview);
    if (const int code = CheckCaptureMoment(o); code >= 0) return code;
    wp::InputScript script;
    if (const int code = LoadInputScript(o, script); code >= 0) return code;
    const bool scripted = headless_scripted(o) || before_step;
#ifdef WILDPAW_WINDOW
    if (wants_window(headless, o)) {
        if (const int code = RunInWindow(run, seconds, o, script, before_step); code >= 0)
            return code;
    } else
#endif
        if (!scripted && !headless) {
        std::fprintf(stderr, "wildpaw: no window; running without one (Ctrl-C stops it)\n");
    }
    RunHooks hooks(o, script, before_step, nullptr);
    return RunWithoutWindow(run, headless, seconds, o, scripted, hooks);
}
