// SoundBank: the game's sounds, synthesised once at start-up, and the one table that maps
// the clip names the game's AudioSources play to them.
//
// Clip names the table lacks play nothing (the mixer says so once per name).
#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "platform/audio/synth.h"

namespace wp {

// One row of the clip table.
struct SoundEntry {
    std::string_view clip;  // the AudioClip name game code and scene builders use
    SynthSound sound;
    double seconds;  // made this long; the game's AudioClip carries the same length [Units: s]
    float gain;  // mixed at this factor of the source's volume [Limit: 0..1]
};

// The clip table: every clip name a source plays, and the music.
std::span<const SoundEntry> sound_table();
// The row of `clip`, or nullptr.
const SoundEntry* find_sound(std::string_view clip);
// The music loop's row (not a clip: the mixer starts it by itself).
const SoundEntry& music_entry();

class SoundBank {
public:
    // Synthesises every row of the table (about 0.13 s in a release build: BM_SoundBankBuild).
    void build();
    bool built() const { return !pcm_.empty(); }
    // The samples of a row of the table (by its position in sound_table(), or the music).
    const Pcm& pcm(const SoundEntry& entry) const;
    // Position of a row: its index in sound_table(); the music's is the table's size.
    static size_t index_of(const SoundEntry& entry);
    size_t size() const { return pcm_.size(); }
    const Pcm& at(size_t index) const { return pcm_.at(index); }

private:
    std::vector<Pcm> pcm_;
};

}  // namespace wp
