// A headless run of the game opened straight in the play scene, as `wildpaw --headless
// --scene GamePlay` does: the ad facade and the player data store exist, the level is
// built, and the character stands at its spawn point.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "gameplay/GameplayManger.h"
#include "gameplay/PlayerManager.h"
#include "platform/actors/character_controller.h"
#include "platform/engine/engine.h"
#include "platform/store/debug_log.h"
#include "scenes/GameRun.h"
#include "support/TempFolder.h"

class PlayScene : public ::testing::Test {
protected:
    static constexpr double kFrame = 1.0 / 60.0;

    // Opens the scene with the first frame; `before_first_frame` may change the ad
    // settings or the stored keys the scene reads when it is built.
    void Open(const char* scene = "GamePlay", uint64_t seed = 5) {
        run = std::make_unique<GameRun>(RunOptions{folder.path(), scene, seed});
        ASSERT_TRUE(run->ok()) << run->error();
        if (before_first_frame) before_first_frame();
        Frames(1);
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) run->frame(kFrame);
    }
    // Runs headless frames for `seconds` of game time.
    void Run(double seconds) { run->run_headless(seconds); }

    wp::Engine& engine() { return run->engine(); }
    GameplayManger& hud() { return *GameplayManger::Instance; }
    wp::GameObject& player() { return *PlayerManager::Instance->CurrentPlayer; }
    wp::CharacterController& controller() {
        return *player().get_component<wp::CharacterController>();
    }
    double now() { return engine().game_time(); }

    std::function<void()> before_first_frame;
    TempFolder folder;
    wp::LogCapture log;
    std::unique_ptr<GameRun> run;
};
