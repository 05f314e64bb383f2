// Sound in the real play scene, headless with the recording device: every clip the scene
// plays has a sound of the clip's length, walking, biting and buttons are heard, and the
// player record's switches silence effects and music.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/PlayerDataController.h"
#include "core/PlayerRecordCodec.h"
#include "gameplay/ActionAnimationEvents.h"
#include "gameplay/Footstep.h"
#include "gameplay/WolfAttactController.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/recording_audio_device.h"
#include "platform/audio/sound_bank.h"
#include "platform/store/atomic_file.h"
#include "platform/ui/button_widget.h"
#include "support/PlayScene.h"

namespace {

// Plays the scene with a device that records sounds instead of sounding them, so tests can ask
// what was started and what is still playing.
class SceneAudio : public PlayScene {
protected:
    void OpenWithAudio(const char* scene = "GamePlay") {
        Open(scene, 7);
        auto d = std::make_unique<wp::RecordingAudioDevice>();
        // Taken before the move below, which hands ownership of the device to the audio system.
        device = d.get();
        audio = std::make_unique<wp::AudioSystem>(std::move(d));
        ASSERT_TRUE(audio->init(engine()));
        // One frame lets the audio system see the opened scene, so music is already playing when a
        // test begins.
        Drawn(1);
    }
    // The device goes with the audio system, so `device` must not be used after this.
    void TearDown() override { audio.reset(); }
    // Steps game, device and audio system in that order for each frame, so every update sees the
    // frame just played and sounds that have run out.
    void Drawn(int frames) {
        for (int i = 0; i < frames; ++i) {
            Frames(1);
            device->advance(kFrame);
            audio->update(engine());
        }
    }
    // Counts starts since the device was made, including sounds that have ended or been stopped.
    int Started(std::string_view clip) const {
        int n = 0;
        for (const auto& v : device->started()) n += v.clip == clip;
        return n;
    }

    wp::RecordingAudioDevice* device = nullptr;
    std::unique_ptr<wp::AudioSystem> audio;
};

TEST_F(SceneAudio, EveryClipOfTheSceneHasASoundOfItsLength) {
    // No audio system is needed here: only the clips' names and lengths are compared with the
    // sound bank.
    Open("GamePlay", 7);
    std::vector<wp::AudioClip> clips;
    auto* attack = player().get_component<WolfAttactController>();
    clips.push_back(attack->clip);
    clips.push_back(attack->watersound);
    clips.push_back(player().get_component<Footstep>()->audioClip);
    clips.push_back(hud().BtnClick->clip);
    auto* events = player().get_component<ActionAnimationEvents>();
    clips.push_back(events->eatClip);
    clips.push_back(events->drinkClip);
    for (const wp::AudioClip& c : clips) {
        SCOPED_TRACE(c.name);
        const wp::SoundEntry* e = wp::find_sound(c.name);
        ASSERT_NE(e, nullptr);
        // Exact equality, with no tolerance: the bank and the clip must carry the same number.
        EXPECT_DOUBLE_EQ(e->seconds, c.length);
    }
    // The other character kind's attack sound too.
    EXPECT_NE(wp::find_sound(attack->clip.name == "wolf_snarl" ? "bear_roar" : "wolf_snarl"),
              nullptr);
}

TEST_F(SceneAudio, WalkingBitingAndButtonsAreHeardOverTheMusic) {
    OpenWithAudio();
    EXPECT_EQ(device->playing_clip("music").size(), 1u);
    // The input holds until it is replaced, so one call keeps the character walking through all 90
    // frames (1.5 s).
    controller().set_input({{0, 1}, false, 0});
    Drawn(90);
    controller().set_input({});
    EXPECT_GE(Started("footstep"), 2);
    // Footstep plays at its source's 0.1.
    for (const auto& v : device->started()) {
        if (v.clip != "footstep") continue;
        EXPECT_FLOAT_EQ(v.start.volume, 0.1f * wp::find_sound("footstep")->gain);
    }
    auto* bite =
        engine().active_scene()->find_object("Attack1Button")->get_component<wp::ButtonWidget>();
    ASSERT_TRUE(bite->click());
    Drawn(60);
    EXPECT_EQ(Started("button_click"), 1);
    // The clip depends on the character kind, so its name is read from the player rather than
    // written here.
    const std::string attack = player().get_component<WolfAttactController>()->clip.name;
    EXPECT_EQ(Started(attack), 1);
    // The attack sound is not turned down with the footsteps.
    for (const auto& v : device->started()) {
        if (v.clip != attack) continue;
        EXPECT_FLOAT_EQ(v.start.volume, wp::find_sound(attack)->gain);
    }
    EXPECT_FALSE(log.contains("audio:"));
}

TEST_F(SceneAudio, EatingChewsAndDrinkingLaps) {
    OpenWithAudio();
    WolfAttactController::instance->Eat_True();
    Drawn(80);  // 1.33 s: chews at 0, 0.6 and 1.2 s
    EXPECT_EQ(Started("eat"), 3);
    WolfAttactController::instance->Eat_False();
    // Had chewing gone on, the next chew at 1.8 s would fall within these frames, which end at 140
    // / 60 = 2.33 s, and the count would be 4.
    Drawn(60);
    EXPECT_EQ(Started("eat"), 3);
    hud().thirstFill->set_fill_amount(0.3f);  // full, a drink would end at once
    hud().Drink();
    Drawn(30);
    EXPECT_EQ(Started("drink"), 1);
    EXPECT_EQ(Started("eat"), 3);
}

TEST_F(SceneAudio, TheRecordsSwitchesSilenceEffectsAndMusic) {
    OpenWithAudio();
    // A reference to the live record: changing a switch through it acts on the running game
    // without a save or reload.
    PlayerDataSerializeable& record = PlayerDataController::Instance->playerData;
    record.isSoundOn = false;
    controller().set_input({{0, 1}, false, 0});
    Drawn(90);
    EXPECT_EQ(Started("footstep"), 0);
    EXPECT_EQ(device->playing_clip("music").size(), 1u);
    record.isMusicOn = false;
    Drawn(1);
    // Stronger than looking for music alone: with both switches off nothing at all may be playing.
    EXPECT_TRUE(device->playing().empty());
    record.isSoundOn = true;
    // The walk input from above is still held, so footsteps return without a new call.
    Drawn(60);
    EXPECT_GE(Started("footstep"), 1);
    EXPECT_TRUE(device->playing_clip("music").empty());
}

// The start-up scene runs before the main menu creates the store: the saved record's
// switches hold until then.
TEST_F(SceneAudio, BeforeTheStoreExistsTheSavedSwitchesHold) {
    PlayerDataSerializeable saved;
    saved.isMusicOn = false;
    std::vector<uint8_t> bytes;
    PlayerRecordCodec::Encode(saved, bytes);
    // Written before the scene opens, so the file is there when the switches are first read.
    ASSERT_TRUE(wp::write_file_atomic(folder.path() + "//GameState.Gd", bytes).ok);
    OpenWithAudio("StartUp");
    Drawn(60);
    EXPECT_FALSE(PlayerDataController::Instance.alive());
    // Checks the whole history, so even a sound started and stopped at once would fail.
    EXPECT_TRUE(device->started().empty());
}

}  // namespace
