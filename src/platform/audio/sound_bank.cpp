#include "platform/audio/sound_bank.h"

#include <array>

namespace wp {
namespace {

// Clip name -> sound. The game's clips first (scene builders name them with the same
// lengths), then the effects that later scenes and panels use.
constexpr std::array<SoundEntry, 11> kTable{{
    {"footstep", SynthSound::Footstep, 0.2, 1.0f},  // Footstep, at the source's 0.1
    {"wolf_snarl", SynthSound::Bite, 0.6, 0.9f},  // the wolf's attack
    {"bear_roar", SynthSound::Growl, 0.6, 0.9f},  // the bear's attack
    {"splash", SynthSound::Splash, 0.8, 0.7f},  // walking into water
    {"button_click", SynthSound::ButtonClick, 0.1, 0.45f},  // HUD buttons
    {"bite", SynthSound::Bite, 0.6, 0.9f},
    {"growl", SynthSound::Growl, 0.8, 0.9f},
    {"drink", SynthSound::Drink, 0.6, 0.7f},
    {"eat", SynthSound::Eat, 0.45, 0.7f},
    {"coin", SynthSound::Coin, 0.35, 0.5f},
    {"wave_horn", SynthSound::WaveHorn, 1.6, 0.6f},
}};

constexpr SoundEntry kMusic{"music", SynthSound::AmbientMusic, 16.0, 0.3f};

}  // namespace

std::span<const SoundEntry> sound_table() {
    return kTable;
}

const SoundEntry* find_sound(std::string_view clip) {
    for (const SoundEntry& e : kTable)
        if (e.clip == clip) return &e;
    return nullptr;
}

const SoundEntry& music_entry() {
    return kMusic;
}

size_t SoundBank::index_of(const SoundEntry& entry) {
    if (&entry == &kMusic) return kTable.size();
    return static_cast<size_t>(&entry - kTable.data());
}

void SoundBank::build() {
    pcm_.clear();
    pcm_.reserve(kTable.size() + 1);
    for (const SoundEntry& e : kTable) pcm_.push_back(synthesise(e.sound, e.seconds));
    pcm_.push_back(synthesise(kMusic.sound, kMusic.seconds));
}

const Pcm& SoundBank::pcm(const SoundEntry& entry) const {
    return pcm_.at(index_of(entry));
}

}  // namespace wp
