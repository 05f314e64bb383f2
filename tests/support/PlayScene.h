// A headless run of the game opened straight in the play scene, as `wildpaw --headless
// --scene GamePlay` does: the ad facade and the player data store exist, the level is
// built, and the character stands at its spawn point.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "core/PlayerRecordCodec.h"
#include "gameplay/GameplayManger.h"
#include "gameplay/PlayerManager.h"
#include "missions/WaveManager.h"
#include "platform/actors/character_controller.h"
#include "platform/engine/engine.h"
#include "platform/store/atomic_file.h"
#include "platform/store/debug_log.h"
#include "platform/store/prefs.h"
#include "platform/ui/text_widget.h"
#include "scenes/GameRun.h"
#include "support/Frame.h"
#include "support/TempFolder.h"

class PlayScene : public ::testing::Test {
protected:
    // Opens the scene with the first frame; `before_first_frame` may change the ad
    // settings or the stored keys the scene reads when it is built.
    // Play starts at once, as on every visit after the first: the tests of the tutorial
    // clear `tutorial_done`.
    void Open(const char* scene = "GamePlay", uint64_t seed = 5) {
        run = std::make_unique<GameRun>(RunOptions{folder.path(), scene, seed});
        ASSERT_TRUE(run->ok()) << run->error();
        if (tutorial_done) wp::Prefs::set_int("Tutorial", 1);
        if (before_first_frame) before_first_frame();
        Frames(1);
        if (hold_waves_back) HoldWavesBack();
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) run->frame(kFrame);
    }
    // Runs headless frames for `seconds` of game time.
    void Run(double seconds) { run->run_headless(seconds); }

    // Holds the level's waves back, for tests of play before the fight (a hunt, a pond):
    // the wave manager goes before its countdown ends (or before a cut scene's end would
    // start it).
    void HoldWavesBack() {
        if (wp::GameObject* waves = engine().active_scene()->find_object("WaveManager"))
            if (auto* manager = waves->get_component<WaveManager>()) engine().destroy(manager);
    }

    wp::Engine& engine() { return run->engine(); }
    GameplayManger& hud() { return *GameplayManger::Instance; }
    wp::GameObject& player() { return *PlayerManager::Instance->CurrentPlayer; }
    wp::CharacterController& controller() {
        return *player().get_component<wp::CharacterController>();
    }
    double now() { return engine().game_time(); }

    // The text of the named object's text widget, "<none>" without one.
    std::string Text(const std::string& name) {
        wp::GameObject* o = engine().active_scene()->find_object(name);
        auto* text = o != nullptr ? o->get_component<wp::TextWidget>() : nullptr;
        return text != nullptr ? text->text() : std::string("<none>");
    }

    // The record as the save file holds it now.
    PlayerDataSerializeable Saved() {
        std::vector<uint8_t> bytes;
        wp::read_file(folder.path() + "//GameState.Gd", bytes, nullptr);
        PlayerDataSerializeable saved;
        EXPECT_TRUE(PlayerRecordCodec::Decode(bytes, saved)) << "the save file does not read";
        return saved;
    }

    std::function<void()> before_first_frame;
    bool tutorial_done = true;
    // Most tests look at play before the fight; the tests of the waves clear this.
    bool hold_waves_back = true;
    TempFolder folder;
    wp::LogCapture log;
    std::unique_ptr<GameRun> run;
};
