// AudioSettings: the player's sound and music switches as the mixer sees them. One per
// engine, reached as AudioSettings::current() (created on first use) or AudioSettings::find()
// (nullptr when there is none); the game points it at the player record, and the
// mixer reads it once per drawn frame, so a switch flipped in the record is heard (or
// not) from the next frame on. Without a source both switches are on.
#pragma once

#include <functional>

namespace wp {

struct AudioSwitches {
    bool sound = true;  // effects: off means no effect plays
    bool music = true;  // the music loop: off means it is stopped
};

class AudioSettings {
public:
    // The current engine's settings, created on first use. [Limit: an engine exists]
    static AudioSettings& current();
    // The current engine's settings if there is an engine and they exist, else nullptr.
    static AudioSettings* find();

    // Where the switches come from; an empty function restores both on.
    void set_source(std::function<AudioSwitches()> source) { source_ = std::move(source); }
    AudioSwitches switches() const { return source_ ? source_() : AudioSwitches{}; }

private:
    std::function<AudioSwitches()> source_;
};

}  // namespace wp
