#include "app/WindowRun.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <regex>
#include <set>
#include <vector>

#include <CLI/CLI.hpp>

#include "app/AdPreview.h"
#include "app/CommandLineChecks.h"
#include "app/UiPreview.h"

#include "core/DeploymentSettings.h"
#include "effects/MirrorReflection.h"
#include "effects/TempCameraMove.h"
#include "gameplay/PlayerManager.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/scene.h"
#include "platform/input/key_state.h"
#include "platform/input/player_input.h"
#include "platform/ui/ui_dump.h"
#include "platform/ui/ui_screen.h"
#ifdef WILDPAW_WINDOW
#include "render/window_app.h"
#endif
#include "scenes/GameRun.h"
#include "scenes/PoolStaging.h"

namespace {

constexpr double kHeadlessStep = 1.0 / 60.0;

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

// --no-reflection: every water reflection starts switched off (the tuning panel can still
// switch it on). Each MirrorReflection is switched once, when first seen.
class ReflectionsOff {
public:
    explicit ReflectionsOff(bool on) : on_(on) {}
    void apply(wp::Engine& engine) {
        if (!on_) return;
        for (wp::Scene* scene : engine.loaded_scenes())
            for (MirrorReflection* m : scene->find_components<MirrorReflection>(true))
                if (seen_.insert(m->instance_id()).second) m->enableMirrorReflection = false;
    }

private:
    bool on_;
    std::set<int> seen_;
};

// --bench-crowd: the frame-time figures are taken with every creature of the level out.
// Once the play scene has its character, every pooled copy is handed out within 40 m of it,
// where the view sees most of them.
class CrowdStaging {
public:
    explicit CrowdStaging(bool on) : pending_(on) {}
    void apply() {
        if (!pending_ || !PlayerManager::Instance) return;
        const wp::GameObject* character = PlayerManager::Instance->CurrentPlayer.get();
        if (character == nullptr) return;
        pending_ = false;
        const size_t count =
            PoolStaging::HandOutEveryCopy(character->transform().position(), 40.0f).size();
        std::fprintf(stderr, "wildpaw: %zu pooled creatures handed out\n", count);
    }

private:
    bool pending_;
};

// Whether the free-flying camera is on (it then takes the moving keys).
bool FreeCameraOn(const wp::Engine& engine) {
    const TempCameraMove* free = engine.find_component<TempCameraMove>();
    return free != nullptr && free->is_running();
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

int RunFrontEnd(GameRun& run, bool headless, double seconds, const FrontEndOptions& o,
                const BeforeStep& before_step) {
    wp::Engine& engine = run.engine();
    StartAdPreview(engine, o.ad_preview);
    StartUiPreview(engine, o.ui_preview);
    if ((!o.screenshot.empty() || !o.dump_ui.empty()) && o.at < 0) {
        std::fprintf(stderr, "wildpaw: --screenshot and --dump-ui need --at SECONDS\n");
        return 2;
    }
    wp::InputScript script;
    if (!o.input_script.empty()) {
        std::string error;
        if (!script.load(o.input_script, &error)) {
            std::fprintf(stderr, "wildpaw: %s\n", error.c_str());
            return 2;
        }
    }
#ifdef WILDPAW_WINDOW
    if (wants_window(headless, o)) {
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
        if (!headless_scripted(o) && !before_step) {
            if (seconds >= 0)
                run.run_headless(seconds);
            else
                run.run_paced();
            return 0;
        }
    } else
#endif
        if (!headless_scripted(o) && !before_step) {
        if (!headless)
            std::fprintf(stderr, "wildpaw: no window; running without one (Ctrl-C stops it)\n");
        if (!headless && seconds < 0) {
            run.run_paced();
            return 0;
        }
        run.run_headless(seconds);
        return 0;
    }

    // Headless with scripted input or a dump: the window's step, without the window.
    wp::PlayerInput input;
    ReflectionsOff reflections_off(o.no_reflection);
    const wp::UiScreen screen(o.width, o.height);
    const double start = engine.game_time();
    const double end = seconds >= 0 ? start + seconds : -1;
    // Game time stands still under a panel that stops play; real time bounds the run then,
    // as it does an unscripted headless one.
    const double real_end = seconds >= 0 ? engine.real_time() + seconds * 10 + 60 : -1;
    while (!engine.quit_requested()) {
        if (o.at >= 0 && engine.real_time() + 1e-9 >= o.at) break;
        if (end >= 0 && engine.game_time() + 1e-9 >= end) break;
        if (real_end >= 0 && engine.real_time() >= real_end) break;
        for (const wp::InputEvent& e : script.take_due(engine.real_time())) {
            // Keys reach the components that read them, as in the window.
            if (e.kind == wp::InputEvent::Kind::Down) wp::KeyState::key_down(e.key);
            if (e.kind == wp::InputEvent::Kind::Up) wp::KeyState::key_up(e.key);
            // Without a window, hiding it is the app going to the background.
            if (e.kind == wp::InputEvent::Kind::Hide || e.kind == wp::InputEvent::Kind::Show)
                engine.set_application_paused(e.kind == wp::InputEvent::Kind::Hide);
            // The free camera takes the moving keys from the character.
            if (e.kind == wp::InputEvent::Kind::Down && FreeCameraOn(engine) &&
                std::regex_match(e.key, std::regex("[WASDwasd]|Up|Down|Left|Right")))
                continue;
            wp::InputScript::deliver(e, input, engine, screen);
        }
        if (before_step) before_step(input, screen);
        input.apply(engine, static_cast<float>(kHeadlessStep));
        reflections_off.apply(engine);
        run.headless_frame();
    }
    if (!o.dump_ui.empty()) {
        std::string error;
        if (!wp::write_ui_dump(engine, o.width, o.height, o.dump_ui, &error)) {
            std::fprintf(stderr, "wildpaw: %s\n", error.c_str());
            return 1;
        }
    }
    return 0;
}
