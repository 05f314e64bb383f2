// Sound: the synthesised sounds, what the mixer plays of the sources' state (through the
// recording device), the player's switches, and a machine without an output.
#include <algorithm>
#include <cmath>
#include <fstream>
#include <memory>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "platform/actors/audio_source.h"
#include "platform/audio/audio_settings.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/recording_audio_device.h"
#include "platform/audio/sound_bank.h"
#include "platform/audio/synth.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/scene.h"
#include "platform/store/debug_log.h"
#include "support/Frame.h"

namespace {

// Synthesis ------------------------------------------------------------------------------

TEST(SoundSynthesis, EveryRowIsAudibleBoundedAndAsLongAsItsClip) {
    wp::SoundBank bank;
    bank.build();
    ASSERT_EQ(bank.size(), wp::sound_table().size() + 1);
    auto check = [&](const wp::SoundEntry& e, float peak) {
        SCOPED_TRACE(std::string(e.clip));
        const wp::Pcm& pcm = bank.pcm(e);
        EXPECT_EQ(pcm.rate, wp::kSampleRate);
        EXPECT_EQ(pcm.samples.size(),
                  static_cast<size_t>(std::lround(e.seconds * wp::kSampleRate)));
        EXPECT_TRUE(std::all_of(pcm.samples.begin(), pcm.samples.end(),
                                [](float s) { return std::isfinite(s); }));
        EXPECT_NEAR(pcm.peak(), peak, 1e-4f);
        // Not a click and silence: a real share of energy across the sound.
        EXPECT_GT(pcm.rms(), 0.04f * peak);
        // No offset left over from the filters.
        double sum = 0;
        for (float s : pcm.samples) sum += s;
        EXPECT_LT(std::abs(sum / static_cast<double>(pcm.samples.size())), 0.05);
    };
    for (const wp::SoundEntry& e : wp::sound_table()) check(e, wp::kEffectPeak);
    check(wp::music_entry(), wp::kMusicPeak);
}

TEST(SoundSynthesis, IsTheSameOnEveryRun) {
    for (const wp::SynthSound s : {wp::SynthSound::Growl, wp::SynthSound::Splash,
                                   wp::SynthSound::WaveHorn, wp::SynthSound::AmbientMusic}) {
        const wp::Pcm a = wp::synthesise(s, 0.7);
        const wp::Pcm b = wp::synthesise(s, 0.7);
        EXPECT_EQ(a.samples, b.samples) << static_cast<int>(s);
    }
}

TEST(SoundSynthesis, MusicLoopsWithoutASeamAndInWholeBars) {
    const wp::Pcm music = wp::synthesise(wp::SynthSound::AmbientMusic, 16);
    ASSERT_EQ(music.samples.size(), static_cast<size_t>(16 * wp::kSampleRate));
    // The jump from the last sample back to the first is no bigger than any step inside.
    float largest_step = 0;
    for (size_t i = 1; i < music.samples.size(); ++i)
        largest_step = std::max(largest_step, std::abs(music.samples[i] - music.samples[i - 1]));
    EXPECT_LE(std::abs(music.samples.front() - music.samples.back()), largest_step);
    // The start is not silent (the last chord's release wraps into it).
    EXPECT_GT(std::abs(music.samples[100]) + std::abs(music.samples[200]), 0.0f);
    EXPECT_EQ(wp::synthesise(wp::SynthSound::AmbientMusic, 17).seconds(), 16.0);
    EXPECT_EQ(wp::synthesise(wp::SynthSound::AmbientMusic, 23).seconds(), 24.0);
}

TEST(SoundTable, NamesAreUniqueAndCoverTheEffects) {
    std::set<std::string_view> names;
    std::set<wp::SynthSound> sounds;
    for (const wp::SoundEntry& e : wp::sound_table()) {
        EXPECT_TRUE(names.insert(e.clip).second) << e.clip;
        sounds.insert(e.sound);
        EXPECT_GT(e.gain, 0);
        EXPECT_LE(e.gain, 1);
        EXPECT_EQ(wp::find_sound(e.clip), &e);
    }
    EXPECT_EQ(wp::find_sound("music"), nullptr);  // the music is not a clip
    EXPECT_EQ(wp::find_sound(""), nullptr);
    EXPECT_EQ(sounds.size(), 9u);  // every effect has a name
}

// The mixer ------------------------------------------------------------------------------

// A scene with one source, and a mixer on the recording device.
struct Mixer : ::testing::Test {
    wp::Engine engine{1};
    wp::LogCapture log;
    wp::AudioSource* source = nullptr;
    wp::RecordingAudioDevice* device = nullptr;
    std::unique_ptr<wp::AudioSystem> audio;
    wp::AudioSwitches switches;

    void SetUp() override {
        wp::AudioSource::set_master_volume(1);
        engine.add_scene("T", [this](wp::Scene& s) {
            source = s.create_object("Wolf")->add_component<wp::AudioSource>();
        });
        engine.load_scene("T");
        engine.run_frame(kFrame);
        log.clear();
        wp::AudioSettings::current().set_source([this] { return switches; });
        auto d = std::make_unique<wp::RecordingAudioDevice>();
        device = d.get();
        audio = std::make_unique<wp::AudioSystem>(std::move(d));
    }
    void TearDown() override { wp::AudioSource::set_master_volume(1); }

    // One drawn frame: a game frame, then the mixer.
    void Frame() {
        engine.run_frame(kFrame);
        device->advance(kFrame);
        audio->update(engine);
    }
    std::vector<std::string> StartedClips() const {
        std::vector<std::string> clips;
        for (const auto& v : device->started()) clips.push_back(v.clip);
        return clips;
    }
    long Count(std::string_view clip) const {
        const std::vector<std::string> clips = StartedClips();
        return std::count(clips.begin(), clips.end(), clip);
    }
    // play() of a looping clip on the source, heard in the next frame.
    void PlayLoop(const wp::AudioClip& clip) {
        source->clip = clip;
        source->loop = true;
        source->play();
        Frame();
    }
    size_t Sounding(std::string_view clip) const { return device->playing_clip(clip).size(); }
};

TEST_F(Mixer, MusicStartsWithTheFirstFrameAndLoopsAtItsGainTimesTheMaster) {
    ASSERT_TRUE(audio->init(engine));
    EXPECT_TRUE(device->started().empty());  // the first frame tells the switches
    Frame();
    ASSERT_EQ(device->started().size(), 1u);
    const auto& music = device->started()[0];
    EXPECT_EQ(music.clip, "music");
    EXPECT_TRUE(music.start.loop);
    EXPECT_TRUE(music.start.music);
    EXPECT_FLOAT_EQ(music.volume, wp::music_entry().gain);
    for (int i = 0; i < 60 * 20; ++i) Frame();  // longer than the loop
    EXPECT_EQ(Sounding("music"), 1u);
    EXPECT_EQ(device->started().size(), 1u);
    EXPECT_EQ(log.lines().size(), 0u);
}

TEST_F(Mixer, OneShotsOverlapAndPlayAtTheSourcesVolume) {
    ASSERT_TRUE(audio->init(engine));
    source->volume = 0.1f;  // as Footstep sets it
    source->play_one_shot({"footstep", 0.2});
    source->play_one_shot({"wolf_snarl", 0.6});  // same frame: both sound
    Frame();
    EXPECT_EQ(StartedClips(), (std::vector<std::string>{"music", "footstep", "wolf_snarl"}));
    const auto& step = device->started()[1];
    EXPECT_FALSE(step.start.loop);
    EXPECT_FLOAT_EQ(step.start.pitch, 1);
    EXPECT_FLOAT_EQ(step.volume, 0.1f * wp::find_sound("footstep")->gain);
    EXPECT_EQ(Sounding("footstep"), 1u);
    EXPECT_EQ(Sounding("wolf_snarl"), 1u);
    // A one-shot ends with its sound; the mixer forgets it then too.
    for (int i = 0; i < 20; ++i) Frame();
    EXPECT_EQ(Sounding("footstep"), 0u);
    EXPECT_EQ(Sounding("wolf_snarl"), 1u);
    for (int i = 0; i < 30; ++i) Frame();
    EXPECT_EQ(audio->voice_count(), 1u);  // the music
}

TEST_F(Mixer, PlayReplacesTheSourcesClipLoopsUntilStoppedAndStopEndsOneShotsToo) {
    ASSERT_TRUE(audio->init(engine));
    PlayLoop({"growl", 0.8});
    ASSERT_EQ(Sounding("growl"), 1u);
    EXPECT_TRUE(device->playing_clip("growl")[0]->start.loop);
    for (int i = 0; i < 120; ++i) Frame();
    EXPECT_EQ(Sounding("growl"), 1u);
    // A second play() ends the first; a one-shot sounds beside it.
    source->play();
    source->play_one_shot({"coin", 0.35});
    Frame();
    EXPECT_EQ(Sounding("growl"), 1u);
    EXPECT_EQ(Sounding("coin"), 1u);
    EXPECT_EQ(Count("growl"), 2);
    source->stop();
    Frame();
    EXPECT_EQ(Sounding("growl"), 0u);
    EXPECT_EQ(Sounding("coin"), 0u);
    EXPECT_EQ(Sounding("music"), 1u);
}

TEST_F(Mixer, VolumesFollowTheSourceAndTheMasterEveryFrame) {
    ASSERT_TRUE(audio->init(engine));
    source->clip = {"wave_horn", 1.6};
    source->play();
    source->volume = 0.5f;
    Frame();
    const float gain = wp::find_sound("wave_horn")->gain;
    EXPECT_FLOAT_EQ(device->playing_clip("wave_horn")[0]->volume, 0.5f * gain);
    source->volume = 0.2f;
    Frame();
    EXPECT_FLOAT_EQ(device->playing_clip("wave_horn")[0]->volume, 0.2f * gain);
    // The master volume (0 while an ad shows) silences everything, the music too, without
    // ending it; back at 1 it sounds where it got to.
    wp::AudioSource::set_master_volume(0);
    Frame();
    EXPECT_FLOAT_EQ(device->playing_clip("wave_horn")[0]->volume, 0);
    EXPECT_FLOAT_EQ(device->playing_clip("music")[0]->volume, 0);
    wp::AudioSource::set_master_volume(1);
    Frame();
    EXPECT_FLOAT_EQ(device->playing_clip("music")[0]->volume, wp::music_entry().gain);
    EXPECT_EQ(device->started().size(), 2u);
}

TEST_F(Mixer, PitchIsPassedOnAndShortensTheSound) {
    ASSERT_TRUE(audio->init(engine));
    source->pitch = 2;
    source->play_one_shot({"splash", 0.8});
    Frame();
    EXPECT_FLOAT_EQ(device->started().back().start.pitch, 2);
    for (int i = 0; i < 25; ++i) Frame();  // 0.42 s: past half of 0.8 s
    EXPECT_EQ(Sounding("splash"), 0u);
    source->pitch = 100;  // out of range: held at the limit
    source->play_one_shot({"splash", 0.8});
    Frame();
    EXPECT_FLOAT_EQ(device->started().back().start.pitch, 4);
}

TEST_F(Mixer, ASourceThatStopsRunningFallsSilent) {
    ASSERT_TRUE(audio->init(engine));
    PlayLoop({"growl", 0.8});
    source->game_object()->set_active(false);
    Frame();
    EXPECT_EQ(Sounding("growl"), 0u);
    source->game_object()->set_active(true);
    source->play();
    Frame();
    EXPECT_EQ(Sounding("growl"), 1u);
    engine.destroy(source->game_object());
    Frame();
    EXPECT_EQ(Sounding("growl"), 0u);
    EXPECT_EQ(audio->voice_count(), 1u);
}

TEST_F(Mixer, AnUnknownClipPlaysNothingAndIsNamedOnce) {
    ASSERT_TRUE(audio->init(engine));
    source->play_one_shot({"trumpet", 1});
    Frame();
    source->play_one_shot({"trumpet", 1});
    Frame();
    EXPECT_EQ(device->started().size(), 1u);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].text, "audio: no sound for the clip \"trumpet\"");
}

TEST_F(Mixer, WithoutAMixerNoEventIsKept) {
    source->play_one_shot({"footstep", 0.2});
    EXPECT_TRUE(wp::AudioSourceList::current().take_events().empty());
    EXPECT_TRUE(source->is_playing());  // the game's state is as before
}

TEST_F(Mixer, SoundSwitchOffPlaysNoEffectAndStopsThoseThatSound) {
    ASSERT_TRUE(audio->init(engine));
    PlayLoop({"growl", 0.8});
    switches.sound = false;
    source->play_one_shot({"bite", 0.6});
    Frame();
    EXPECT_EQ(Sounding("growl"), 0u);
    EXPECT_EQ(Sounding("bite"), 0u);
    EXPECT_EQ(Sounding("music"), 1u);
    EXPECT_EQ(StartedClips(), (std::vector<std::string>{"music", "growl"}));
    // Back on: the next start sounds.
    switches.sound = true;
    source->play_one_shot({"bite", 0.6});
    Frame();
    EXPECT_EQ(Sounding("bite"), 1u);
}

TEST_F(Mixer, MusicSwitchStopsTheMusicAndRestartsItFromTheTop) {
    switches.music = false;
    ASSERT_TRUE(audio->init(engine));
    EXPECT_TRUE(device->started().empty());
    source->play_one_shot({"eat", 0.45});
    Frame();
    EXPECT_EQ(StartedClips(), (std::vector<std::string>{"eat"}));
    switches.music = true;
    Frame();
    EXPECT_EQ(Sounding("music"), 1u);
    switches.music = false;
    Frame();
    EXPECT_EQ(Sounding("music"), 0u);
    switches.music = true;
    Frame();
    EXPECT_EQ(Sounding("music"), 1u);
    EXPECT_EQ(Count("music"), 2);
}

TEST_F(Mixer, WithoutAnOutputTheGameRunsSilentAfterOneLine) {
    device->fail_init("no audio device found");
    EXPECT_FALSE(audio->init(engine));
    EXPECT_FALSE(audio->audible());
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].text,
              "audio: no output device (no audio device found); the game runs silent");
    EXPECT_EQ(audio->device(), nullptr);  // and it is not called again
    source->play_one_shot({"footstep", 0.2});
    audio->update(engine);
    audio->set_paused(true);
    audio->shutdown();
    EXPECT_TRUE(source->is_playing());
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_TRUE(wp::AudioSourceList::current().take_events().empty());
}

TEST_F(Mixer, PauseHoldsTheDeviceAndShutdownClosesIt) {
    ASSERT_TRUE(audio->init(engine));
    audio->set_paused(true);
    EXPECT_TRUE(device->paused());
    audio->set_paused(false);
    EXPECT_FALSE(device->paused());
    audio->shutdown();
    EXPECT_FALSE(device->open());
    EXPECT_FALSE(wp::AudioSourceList::current().listening());
    audio->shutdown();  // twice is harmless
}

// Headless runs and this test binary stay free of SDL.
TEST(AudioHeadless, NoSdlLibraryIsLoaded) {
    std::ifstream maps("/proc/self/maps");
    ASSERT_TRUE(maps.good());
    std::string line;
    while (std::getline(maps, line)) EXPECT_EQ(line.find("libSDL"), std::string::npos) << line;
}

}  // namespace
