#include "scenes/GameRun.h"

#include <csignal>

#include "core/PlayerDataController.h"
#include "core/SceneTable.h"
#include "platform/engine/engine.h"
#include "platform/frontend/frame_loop.h"
#include "platform/frontend/headless_front_end.h"
#include "platform/store/data_folder.h"
#include "platform/store/debug_log.h"
#include "platform/store/persistent_data.h"
#include "platform/store/settings_store.h"
#include "scenes/GameScenes.h"

namespace {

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
    // The frame loop ends on a quit, whatever front end it drives.
    if (stop_signalled()) engine_->quit();
}

void GameRun::run_headless(double seconds) {
    run_without_window(false, seconds);
}

void GameRun::run_paced() {
    run_without_window(true, -1);
}

void GameRun::run_without_window(bool paced, double seconds) {
    wp::HeadlessOptions options;
    options.paced = paced;
    wp::HeadlessFrontEnd front(*engine_, options);
    std::string error;
    wp::run_frame_loop(
        *engine_, [this](double delta) { frame(delta); }, front, {}, seconds, &error);
}
