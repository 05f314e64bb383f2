// The SDL2_mixer device against SDL's dummy driver (SDL_AUDIODRIVER=dummy, set by the test
// registration): the mixer's voices reach mixer channels, follow volume, stop and pause,
// and a driver that does not exist leaves the game silent after one log line.
#include <cstdlib>
#include <memory>

#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/actors/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/sdl/sdl_audio_device.h"
#include "platform/audio/sdl/window_audio.h"
#include "platform/audio/sound_bank.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/scene.h"
#include "platform/store/debug_log.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;

struct SdlMixer : ::testing::Test {
    wp::Engine engine{1};
    wp::LogCapture log;
    wp::AudioSource* source = nullptr;
    std::unique_ptr<wp::AudioSystem> audio;

    void SetUp() override {
        engine.add_scene("T", [this](wp::Scene& s) {
            source = s.create_object("Wolf")->add_component<wp::AudioSource>();
        });
        engine.load_scene("T");
        engine.run_frame(kFrame);
        log.clear();
        audio = std::make_unique<wp::AudioSystem>(wp::make_sdl_audio_device());
    }
    void TearDown() override { audio.reset(); }

    wp::SdlAudioProbe Probe() const { return wp::probe_sdl_audio_device(*audio->device()); }
    void Frame() {
        engine.run_frame(kFrame);
        audio->update(engine);
    }
};

TEST_F(SdlMixer, PlaysTheMusicAndTheSourcesOnTheDummyDriver) {
    ASSERT_TRUE(audio->init(engine)) << (log.lines().empty() ? "" : log.lines()[0].text);
    Frame();
    wp::SdlAudioProbe p = Probe();
    EXPECT_EQ(p.chunks, static_cast<int>(audio->bank().size()));
    EXPECT_TRUE(p.music_playing);
    EXPECT_EQ(p.music_volume, static_cast<int>(std::lround(wp::music_entry().gain * 128)));
    EXPECT_EQ(p.channels_playing, 1);

    source->clip = {"growl", 0.8};
    source->loop = true;
    source->play();
    source->pitch = 1.5f;
    source->play_one_shot({"bite", 0.6});
    Frame();
    p = Probe();
    EXPECT_EQ(p.channels_playing, 3);
    EXPECT_EQ(p.chunks, static_cast<int>(audio->bank().size()) + 1);  // the pitched bite

    // The master volume reaches the channels; the voices go on.
    wp::AudioSource::set_master_volume(0);
    Frame();
    EXPECT_EQ(Probe().music_volume, 0);
    wp::AudioSource::set_master_volume(1);
    Frame();

    audio->set_paused(true);
    EXPECT_EQ(Probe().channels_paused, 3);
    EXPECT_EQ(Probe().channels_playing, 3);  // paused channels still count as playing
    audio->set_paused(false);
    EXPECT_EQ(Probe().channels_paused, 0);

    source->stop();
    Frame();
    EXPECT_EQ(Probe().channels_playing, 1);
    audio->shutdown();
    EXPECT_EQ(Probe().channels_playing, 0);
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(SdlMixer, ADriverThatCannotOpenLeavesTheGameSilentAfterOneLine) {
    ASSERT_EQ(setenv("SDL_AUDIODRIVER", "no-such-driver", 1), 0);
    const bool audible = audio->init(engine);
    ASSERT_EQ(setenv("SDL_AUDIODRIVER", "dummy", 1), 0);
    EXPECT_FALSE(audible);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].text.rfind("audio: no output device (", 0), 0u) << log.lines()[0].text;
    source->play_one_shot({"bite", 0.6});
    Frame();
    EXPECT_EQ(log.lines().size(), 1u);
}

// The window loop's object: the music at once, and silence while the app is behind.
TEST(WindowAudio, PlaysAndHoldsWhileTheAppIsInTheBackground) {
    ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0) << SDL_GetError();
    {
        wp::Engine engine{1};
        wp::WindowAudio audio(engine);
        ASSERT_TRUE(audio.audible());
        const wp::AudioDevice& device = *audio.system().device();
        audio.update();
        EXPECT_TRUE(wp::probe_sdl_audio_device(device).music_playing);
        SDL_Event e{};
        e.type = SDL_APP_WILLENTERBACKGROUND;
        SDL_PushEvent(&e);
        audio.update();
        EXPECT_EQ(wp::probe_sdl_audio_device(device).channels_paused, 1);
        e.type = SDL_APP_DIDENTERFOREGROUND;
        SDL_PushEvent(&e);
        audio.update();
        EXPECT_EQ(wp::probe_sdl_audio_device(device).channels_paused, 0);
        EXPECT_TRUE(wp::probe_sdl_audio_device(device).music_playing);
    }
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);  // closed with the object
    SDL_Quit();
}

}  // namespace
