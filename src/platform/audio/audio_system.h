// AudioSystem: the game's mixer. Plays the engine's AudioSource state through an
// AudioDevice, with the master volume and the player's switches, and the music loop.
//
// The windowed front end owns one (through WindowAudio, sdl/window_audio.h) and calls, on
// the main thread:
//   init(engine)      once, before the first frame: makes the sounds (sound_bank.h) and
//                     opens the device
//   update(engine)    once per drawn frame, after the game frames ran; the music starts
//                     with the first, when the first frame has told the switches
//   set_paused(bool)  when the app goes to the background and comes back
//   shutdown()        before the device's libraries close (the destructor calls it too)
// Headless runs create none: the sources then keep their state and nothing else.
//
// What plays, each update:
// - every clip a running source started since the last update, once (play_one_shot(), or
//   play() without `loop`) or looping (play() with `loop`), at the source's pitch; play()
//   ends the clip the source's earlier play() started, one-shots overlap;
// - stop(), and a source that stops running (disabled, deactivated, destroyed), end every
//   voice of that source;
// - a voice's volume is its source's volume x its table gain x the master volume, followed
//   every frame; the music plays at its table gain x the master volume;
// - sound switch off: nothing starts and the effects that sound stop; music switch off:
//   the music stops, and starts again from its beginning when switched back on;
// - a clip name the table lacks plays nothing, with one log line per name.
// Without an output (init fails) the game runs silent after one log line.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/audio/audio_device.h"
#include "platform/audio/sound_bank.h"

namespace wp {

class Engine;
class AudioSourceList;

class AudioSystem {
public:
    explicit AudioSystem(std::unique_ptr<AudioDevice> device);
    ~AudioSystem();
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    // Returns whether sound will be heard (false: no output, the game runs silent).
    bool init(Engine& engine);
    void update(Engine& engine);
    void set_paused(bool paused);
    void shutdown();

    // The device plays (init succeeded and shutdown has not run).
    bool audible() const { return open_; }
    const SoundBank& bank() const { return bank_; }
    // The device (nullptr once init() found no output).
    const AudioDevice* device() const { return device_.get(); }
    // Voices started and not yet stopped or over, music included.
    size_t voice_count() const { return voices_.size(); }

private:
    struct Voice {
        uint64_t id;
        uint64_t source;  // 0 for the music
        const SoundEntry* entry;
        bool main;  // started by play(): a later play() on the source ends it
        bool loop;
        double ends_at;  // real time at which a one-shot is over [Units: s]
        float volume;  // last sent
    };

    void start(AudioFrame& frame, uint64_t source, const SoundEntry& entry, bool main, bool loop,
               float pitch, float volume, double now);
    void stop_where(AudioFrame& frame, const std::function<bool(const Voice&)>& match);
    float volume_of(const Voice& v, const AudioSourceList& list, float master) const;

    std::unique_ptr<AudioDevice> device_;
    SoundBank bank_;
    Engine* engine_ = nullptr;
    bool open_ = false;
    uint64_t next_voice_ = 1;
    std::vector<Voice> voices_;
    std::set<std::string, std::less<>> unknown_clips_;
};

}  // namespace wp
