// RecordingAudioDevice: the headless AudioDevice. Plays nothing; keeps every start, stop
// and volume change it is given, and which voices are still held (started and neither
// stopped nor over: a one-shot counts as over once the frames given to advance() reach
// its length), so tests can ask what a player would hear.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/audio/audio_device.h"

namespace wp {

class RecordingAudioDevice : public AudioDevice {
public:
    struct Voice {
        VoiceStart start{};
        std::string clip;  // the table's clip name ("music" for the music)
        float volume = 0;  // latest
        double left = 0;  // seconds of sound left (one-shots) [Units: s]
    };

    // Makes init() fail with `error`, as a machine without an output does.
    void fail_init(std::string error) { init_error_ = std::move(error); }

    bool init(const SoundBank& bank, std::string* error) override;
    void update(const AudioFrame& frame) override;
    void set_paused(bool paused) override { paused_ = paused; }
    void shutdown() override;

    // Lets `seconds` of sound pass: one-shots whose sound has run out end. [Units: s]
    void advance(double seconds);

    bool open() const { return open_; }
    bool paused() const { return paused_; }
    // Every voice ever started, in order.
    const std::vector<Voice>& started() const { return started_; }
    // The voices sounding now, by voice id.
    const std::map<uint64_t, Voice>& playing() const { return playing_; }
    // The sounding voices that play `clip`.
    std::vector<const Voice*> playing_clip(std::string_view clip) const;
    int updates() const { return updates_; }

private:
    const SoundBank* bank_ = nullptr;
    std::string init_error_;
    bool open_ = false;
    bool paused_ = false;
    std::vector<Voice> started_;
    std::map<uint64_t, Voice> playing_;
    int updates_ = 0;
};

}  // namespace wp
