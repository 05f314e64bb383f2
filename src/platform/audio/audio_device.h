// AudioDevice: where the mixer's voices sound. One contract, two implementations:
//   RecordingAudioDevice (recording_audio_device.h)  headless: plays nothing, records what
//                                                    would play; tests read it
//   SDL2_mixer (sdl/sdl_audio_device.h)              the windowed build's speakers; linked
//                                                    only into the windowed executable
// Like every presentation backend it has four calls: init, a per-frame update, pause and
// resume, shutdown. All of them run on the main thread.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace wp {

class SoundBank;

// A voice: one sound from the bank playing once or in a loop.
struct VoiceStart {
    uint64_t voice = 0;  // unique for the life of the mixer
    size_t sound = 0;  // SoundBank index
    float volume = 0;  // [Limit: 0..1]
    float pitch = 1;  // playback speed factor [Limit: 0.25..4]
    bool loop = false;
    bool music = false;  // the music loop (a device may keep it a channel of its own)
};

struct VoiceVolume {
    uint64_t voice;
    float volume;  // [Limit: 0..1]
};

// What changes in one drawn frame, applied in this order: stops, starts, volumes.
// A voice that is not looping ends by itself when its sound does.
struct AudioFrame {
    std::vector<uint64_t> stops;
    std::vector<VoiceStart> starts;
    std::vector<VoiceVolume> volumes;

    bool empty() const { return stops.empty() && starts.empty() && volumes.empty(); }
};

class AudioDevice {
public:
    virtual ~AudioDevice() = default;

    // Opens the output and takes the sounds it will play (`bank` outlives the device's
    // use of it, until shutdown()). False when there is no output: `error` says why, and
    // the caller stays silent without calling the device again.
    virtual bool init(const SoundBank& bank, std::string* error) = 0;
    // Applies one frame's changes.
    virtual void update(const AudioFrame& frame) = 0;
    // The app went to the background (true) or came back (false): every voice holds.
    virtual void set_paused(bool paused) = 0;
    // Stops every voice and closes the output. Safe to call twice.
    virtual void shutdown() = 0;
};

}  // namespace wp
