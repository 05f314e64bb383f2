#include "scenes/GameRun.h"

#include <chrono>
#include <thread>

#include "core/PlayerDataController.h"
#include "core/SceneTable.h"
#include "platform/engine/engine.h"
#include "platform/store/data_folder.h"
#include "platform/store/debug_log.h"
#include "platform/store/persistent_data.h"
#include "platform/store/settings_store.h"
#include "scenes/GameScenes.h"

namespace {

constexpr double kHeadlessStep = 1.0 / 60.0;
// File name of the key-value settings database inside the data folder.
constexpr const char* kSettingsFile = "/settings.db";

}  // namespace

GameRun::GameRun(const RunOptions& options) {
    data_dir_ = options.data_dir.empty() ? wp::default_data_folder() : options.data_dir;
    std::string error;
    if (!wp::ensure_folder(data_dir_, &error)) {
        error_ = "the data folder cannot be used: " + error;
        return;
    }
    wp::set_persistent_data_path(data_dir_);
    settings_ = wp::SettingsStore::open(data_dir_ + kSettingsFile, &error);
    if (!settings_) {
        error_ = "the settings store cannot be opened: " + error;
        return;
    }
    wp::set_settings_store(settings_.get());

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
        wp::set_settings_store(nullptr);
    }
}

void GameRun::frame(double delta) {
    engine_->run_frame(delta);
    if (settings_->dirty()) settings_->flush();
}

void GameRun::run_headless(double seconds) {
    const double end = engine_->game_time() + seconds;
    // A game frozen at time scale 0 never reaches its end in game time; real time bounds it.
    const double real_end = engine_->real_time() + seconds * 10 + 60;
    while (!engine_->quit_requested()) {
        if (seconds >= 0 &&
            (engine_->game_time() + 1e-9 >= end || engine_->real_time() >= real_end))
            break;
        frame(kHeadlessStep);
    }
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
