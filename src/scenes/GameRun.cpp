#include "scenes/GameRun.h"

#include <chrono>
#include <csignal>
#include <thread>

#include "core/PlayerDataController.h"
#include "core/SceneTable.h"
#include "platform/engine/engine.h"
#include "platform/net/http_client.h"
#include "platform/store/data_folder.h"
#include "platform/store/debug_log.h"
#include "platform/store/persistent_data.h"
#include "platform/store/settings_store.h"
#include "scenes/GameScenes.h"

namespace {

constexpr double kHeadlessStep = 1.0 / 60.0;
// File name of the key-value settings database inside the data folder.
constexpr const char* kSettingsFile = "/settings.db";

// The signal that asked the run to stop (0: none). Written only by the handler.
volatile std::sig_atomic_t g_stop_signal = 0;

extern "C" void on_stop_signal(int signal) {
    g_stop_signal = signal;
}

// True once a stop signal arrived; says so in the log the first time.
bool stop_signalled() {
    static bool logged = false;
    if (g_stop_signal == 0) return false;
    if (!logged) {
        logged = true;
        wp::log(g_stop_signal == SIGINT ? "SIGINT: saving and stopping"
                                        : "SIGTERM: saving and stopping");
    }
    return true;
}

}  // namespace

void GameRun::stop_on_signals() {
    struct sigaction action = {};
    action.sa_handler = on_stop_signal;
    sigemptyset(&action.sa_mask);
    // One-shot: a second Ctrl-C while the run is saving ends it the usual way.
    action.sa_flags = SA_RESETHAND;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

bool GameRun::stop_requested() {
    return g_stop_signal != 0;
}

GameRun::GameRun(const RunOptions& options) {
    data_dir_ = options.data_dir.empty() ? wp::default_data_folder() : options.data_dir;
    std::string error;
    if (!wp::ensure_folder(data_dir_, &error)) {
        error_ = "the data folder cannot be used: " + error;
        return;
    }
    wp::set_persistent_data_path(data_dir_);
    // Never refuses to start: a bad file is moved aside, an unusable one worked around.
    settings_ = wp::SettingsStore::open_or_recover(data_dir_ + kSettingsFile);
    wp::SettingsStore::set_current(settings_.get());

    engine_ = std::make_unique<wp::Engine>(options.seed);
    GameScenes::RegisterAll(*engine_);
    PlayerDataController::ConnectAudioSwitches();
    const std::string first =
        options.scene.empty() ? std::string(SceneTable::StartUp) : options.scene;
    const int index = engine_->build_index_of(first);
    if (index < 0) {
        error_ = "there is no scene named '" + first + "'";
        return;
    }
    if (index != SceneTable::StartUpIndex) {
        // Opening a later scene first: create what the earlier scenes would have left
        // alive, so the scene finds the services it expects.
        engine_->begin_awake_batch();
        GameScenes::CreateStartUpSurvivors(*engine_->loaded_scenes().front());
        engine_->end_awake_batch();
        if (index > SceneTable::MainMenuIndex) GameScenes::CreatePlayerDataStore(*engine_);
    }
    engine_->load_scene(index);
}

GameRun::~GameRun() {
    engine_.reset();
    if (settings_) {
        settings_->flush();
        wp::SettingsStore::set_current(nullptr);
    }
}

void GameRun::frame(double delta) {
    engine_->run_frame(delta);
    if (settings_->dirty()) settings_->flush();
    // Every loop that runs frames (headless, paced, the window) ends on a quit.
    if (stop_signalled()) engine_->quit();
}

void GameRun::run_headless(double seconds) {
    const double end = engine_->game_time() + seconds;
    // A game frozen at time scale 0 never reaches its end in game time; real time bounds it.
    const double real_end = engine_->real_time() + seconds * 10 + 60;
    while (!engine_->quit_requested()) {
        if (seconds >= 0 &&
            (engine_->game_time() + 1e-9 >= end || engine_->real_time() >= real_end))
            break;
        headless_frame();
    }
}

void GameRun::headless_frame() {
    frame(kHeadlessStep);
    // An answer from a server takes real time. Unpaced, game time would run minutes ahead
    // of it, and what a run sees (a catalogue, remote settings) would depend on the
    // machine's speed; while a transfer is out, each frame takes its real 1/60 s.
    if (wp::engine_http_in_flight(*engine_) > 0)
        std::this_thread::sleep_for(std::chrono::microseconds(16667));
}

void GameRun::run_paced() {
    using clock = std::chrono::steady_clock;
    auto last = clock::now();
    while (!engine_->quit_requested()) {
        std::this_thread::sleep_until(last + std::chrono::microseconds(16667));
        const auto now = clock::now();
        const double delta = std::min(0.1, std::chrono::duration<double>(now - last).count());
        last = now;
        frame(delta);
    }
}
