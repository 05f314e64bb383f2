/*
 * Takes a run from its parsed options to an exit code, in a window or without one. Two processes
 * share this code: where no window play is registered, HandOverToWindow may replace the process
 * with the window executable; where one is, RunFrontEnd calls it. In the helpers here a negative
 * code means "carry on" and any other is the exit code. The command line must be remembered before
 * the hand-over, which otherwise does not take place.
 */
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

#include "platform/engine/engine.h"
#include "platform/frontend/headless_front_end.h"
#include "platform/input/player_input.h"
#include "platform/ui/ui_screen.h"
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

// Borrows the pointers of main's argv, which last as long as the process.
std::vector<char*> g_command_line;
// Initialised at compile time, so a value set by another file's initialiser before main cannot be
// overwritten by a later one here.
constinit WindowPlay g_window_play = nullptr;

bool wants_window(bool headless, const FrontEndOptions& o) {
    // A screenshot or a benchmark needs real drawing, so either asks for a window even with
    // --headless.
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
               // The whole text must match, so "1280x720" gives 1280 and 720 while "1280x720p" is
               // refused. At most five digits keep std::stoi within range.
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
    // The default of -1 stays when the option is absent, which is how CheckCaptureMoment notices
    // it.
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
    // execv finds the end of the arguments by this null pointer.
    g_command_line.push_back(nullptr);
}

void SetWindowPlay(WindowPlay play) {
    g_window_play = play;
}

int HandOverToWindow(bool headless, const FrontEndOptions& o) {
    if (g_window_play != nullptr) return -1;  // this is the window front end
    if (!wants_window(headless, o) || g_command_line.empty()) return -1;
    std::error_code ec;
    // This link names the running executable whatever the current directory is, so the window
    // front end is looked for in the same folder.
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    const std::string window = (self.parent_path() / "wildpaw-window").string();
    // Success never returns, as the new program takes over this process; the lines below run only
    // on failure.
    execv(window.c_str(), g_command_line.data());
    std::fprintf(stderr, "wildpaw: the window front end (%s) cannot start: %s\n", window.c_str(),
                 std::strerror(errno));
    // A picture or frame times cannot be had without the window, so the run fails; a plain game or
    // a UI dump can go on headless.
    if (!o.screenshot.empty() || o.bench_frames > 0) return 1;
    return -1;
}

namespace {

int CheckCaptureMoment(const FrontEndOptions& o) {
    // Checked once the options are parsed, since --at may stand before or after the option that
    // needs it.
    if ((!o.screenshot.empty() || !o.dump_ui.empty()) && o.at < 0) {
        std::fprintf(stderr, "wildpaw: --screenshot and --dump-ui need --at SECONDS\n");
        return 2;
    }
    return -1;
}

int LoadInputScript(const FrontEndOptions& o, wp::InputScript& script) {
    // No script asked for is not an error: the script stays empty and the run goes on.
    if (o.input_script.empty()) return -1;
    std::string error;
    if (script.load(o.input_script, &error)) return -1;
    std::fprintf(stderr, "wildpaw: %s\n", error.c_str());
    return 2;
}

// Without a window: headless at the fixed step as fast as it goes, or paced to the wall
// clock when nothing scripts the run and it has no end (the windowless demo).
int RunWithoutWindow(GameRun& run, bool headless, double seconds, const FrontEndOptions& o,
                     bool scripted, RunHooks& hooks) {
    wp::Engine& engine = run.engine();
    wp::HeadlessOptions options;
    // Real-time pace is for someone watching a run without an end. With --seconds 10, or with
    // scripted input, the same run goes as fast as it can.
    options.paced = !headless && seconds < 0 && !scripted;
    options.reads_input = scripted;
    options.screen = wp::UiScreen(o.width, o.height);
    options.free_camera = [&engine] { return FreeCameraOn(engine); };
    wp::HeadlessFrontEnd front(engine, options);
    std::string error;
    // The left side runs first: after a failed loop no dump is attempted, and after a good one a
    // dump still outstanding is written. Either failure leaves its text in the shared error
    // string.
    if (wp::run_frame_loop(engine, Stepper(run), front, hooks.list(), seconds, &error) ==
            wp::LoopEnd::Failed ||
        !hooks.capture().write_dump_if_missing(engine, &error)) {
        std::fprintf(stderr, "wildpaw: %s\n", error.c_str());
        return 1;
    }
    return 0;
}

}  // namespace

// Sets up the previews, checks the options, then tries the window before falling back to a run
// without one. Wrong options return 2 before any frame is played.
int RunFrontEnd(GameRun& run, bool headless, double seconds, const FrontEndOptions& o,
                const BeforeStep& before_step) {
    wp::Engine& engine = run.engine();
    StartAdPreview(engine, o.ad_preview);
    StartUiPreview(engine, o.ui_preview);
    if (const int code = CheckCaptureMoment(o); code >= 0) return code;
    wp::InputScript script;
    if (const int code = LoadInputScript(o, script); code >= 0) return code;
    // A function object counts as true when it holds something, so a bot or a replay makes the run
    // scripted.
    const bool scripted = headless_scripted(o) || before_step;
    if (g_window_play != nullptr && wants_window(headless, o)) {
        // A negative code means that no window opened, and control falls through to the windowless
        // run below.
        if (const int code = g_window_play(run, seconds, o, script, before_step); code >= 0)
            return code;
    } else if (!scripted && !headless) {
        std::fprintf(stderr, "wildpaw: no window; running without one (Ctrl-C stops it)\n");
    }
    // No picture writer is passed, so the capture hook skips the screenshot here. The hooks keep
    // references to the options and the script, which both outlive them in this call.
    RunHooks hooks(o, script, before_step, nullptr);
    return RunWithoutWindow(run, headless, seconds, o, scripted, hooks);
}
