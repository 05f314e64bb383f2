// Synthesised sounds: the game ships no recordings, so every effect and the music loop are
// made in code at start-up from envelopes, filtered noise and sine, FM and additive tones.
//
// Every sound is mono float samples at kSampleRate, the same for the same request on every
// run and machine (the noise comes from a fixed-seed generator, no clock, no global state).
// Effects peak at kEffectPeak and the music at kMusicPeak, so the mixer's gains alone set
// the balance.
#pragma once

#include <cstdint>
#include <vector>

namespace wp {

// [Units: samples per second]
inline constexpr int kSampleRate = 22050;
// Peak magnitude of every effect and of the music after synthesis.
inline constexpr float kEffectPeak = 0.9f;
inline constexpr float kMusicPeak = 0.6f;

enum class SynthSound : uint8_t {
    Footstep,  // a soft thud on earth: low-passed noise and a low sine knock
    Bite,  // a snapping jaw and a short snarl
    Growl,  // a low rumbling roar (FM with a slow rough tremolo)
    Splash,  // falling-pitch filtered noise with droplets
    Drink,  // three lapping gulps (rising sine blips)
    Eat,  // crunching: band-passed noise bursts
    Coin,  // two bright chimed notes, the second higher
    ButtonClick,  // a short tick
    WaveHorn,  // a brass-like horn call (FM whose brightness follows the envelope)
    AmbientMusic,  // a calm loop of pad chords with a few bell notes; loops seamlessly
};

// Mono samples at `rate`.
struct Pcm {
    int rate = kSampleRate;
    std::vector<float> samples;

    double seconds() const { return static_cast<double>(samples.size()) / rate; }
    float peak() const;
    float rms() const;
};

// Makes `sound`, `seconds` long (the music rounds to whole bars). [Units: s] [Limit: > 0]
Pcm synthesise(SynthSound sound, double seconds);

}  // namespace wp
