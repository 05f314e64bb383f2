// The play scene's HUD alone: the start-up survivors (the ad managers), the gameplay
// manager and every HUD widget and panel, with no level, creatures or character. The
// manager's timers (the in-play ad dialog, thirst) count game time over this as over the
// whole play scene, and each frame costs a fraction of the world's.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "gameplay/GameplayManger.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene.h"
#include "platform/store/debug_log.h"
#include "platform/store/persistent_data.h"
#include "platform/store/prefs.h"
#include "platform/ui/scene_loader.h"
#include "scenes/GamePlayParts.h"
#include "scenes/GameScenes.h"
#include "support/Frame.h"
#include "support/TempFolder.h"

class HudScene : public ::testing::Test {
protected:
    // The ads' paid impressions are journalled in the data folder.
    void SetUp() override {
        wp::Prefs::clear_memory();
        wp::set_persistent_data_path(folder.path());
    }
    void TearDown() override {
        engine.reset();
        wp::Prefs::clear_memory();
        wp::set_persistent_data_path({});
    }

    // Builds the scene and runs its first frame; `before_first_frame` may change the ad
    // settings the manager reads when it is enabled.
    void Open() {
        engine = std::make_unique<wp::Engine>(5);
        // The ad managers come up in a start-up scene of their own and outlive it, as in
        // the game.
        engine->add_scene("StartUp", [](wp::Scene& s) { GameScenes::CreateStartUpSurvivors(s); });
        engine->add_scene("MainMenu", [](wp::Scene& s) { s.create_object("MenuCanvas"); });
        engine->add_scene("GamePlay", [](wp::Scene& s) {
            s.create_object("Loader")->add_component<wp::SceneLoader>()->scenes = {
                "StartUp", "MainMenu", "GamePlay"};
            auto* manager = s.create_object("GameplayManger")->add_component<GameplayManger>();
            GamePlayParts::BuildHud(s, *manager);
        });
        engine->load_scene("StartUp");
        engine->run_frame(kFrame);
        if (before_first_frame) before_first_frame();
        engine->load_scene("GamePlay");
        engine->run_frame(kFrame);
    }
    // Runs frames for `seconds` of game time (real time while play stands still).
    void Run(double seconds) { engine->run_for(seconds, kFrame); }

    GameplayManger& hud() { return *GameplayManger::Instance; }

    std::function<void()> before_first_frame;
    TempFolder folder;
    wp::LogCapture log;
    std::unique_ptr<wp::Engine> engine;
};
