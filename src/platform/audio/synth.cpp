#include "platform/audio/synth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace wp {
namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;
constexpr double kDt = 1.0 / kSampleRate;

// A sine table with linear interpolation: the music needs millions of partial samples at
// start-up, and a table keeps that well under a second even in sanitised builds.
class SineTable {
public:
    static constexpr int kSize = 4096;
    SineTable() {
        for (int i = 0; i <= kSize; ++i)
            table_[static_cast<size_t>(i)] = std::sin(kTwoPi * i / kSize);
    }
    // `phase` in turns, any value.
    float at(double phase) const {
        const double p = (phase - std::floor(phase)) * kSize;
        const int i = static_cast<int>(p);
        const float f = static_cast<float>(p - i);
        return table_[static_cast<size_t>(i)] * (1 - f) + table_[static_cast<size_t>(i) + 1] * f;
    }

private:
    std::array<float, kSize + 1> table_{};
};

const SineTable& sine() {
    static const SineTable table;
    return table;
}

// A phase-accumulating oscillator; the frequency may change every sample.
struct Osc {
    double phase = 0;  // [Units: turns]
    float next(double hz) {
        const float s = sine().at(phase);
        phase += hz * kDt;
        if (phase >= 1) phase -= std::floor(phase);
        return s;
    }
};

// Fixed-seed white noise in -1..1.
class Noise {
public:
    explicit Noise(uint32_t seed) : state_(seed != 0 ? seed : 0x9e3779b9u) {}
    float next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return static_cast<float>(state_) / 2147483648.0f - 1.0f;
    }
    // Uniform in lo..hi.
    float range(float lo, float hi) { return lo + (hi - lo) * (next() * 0.5f + 0.5f); }

private:
    uint32_t state_;
};

// One-pole low pass.
struct LowPass {
    float y = 0;
    float next(float x, double hz) {
        const float a = static_cast<float>(1.0 - std::exp(-kTwoPi * hz * kDt));
        y += a * (x - y);
        return y;
    }
};

// State-variable band pass (stable well below a sixth of the sample rate).
struct BandPass {
    float low = 0, band = 0;
    float next(float x, double hz, float q = 0.7f) {
        const float f = static_cast<float>(2.0 * std::sin(std::numbers::pi * hz * kDt));
        low += f * band;
        const float high = x - low - q * band;
        band += f * high;
        return band;
    }
};

// Linear rise over `attack`, then exponential fall with time constant `decay`. [Units: s]
float attack_decay(double t, double attack, double decay) {
    if (t < 0) return 0;
    if (t < attack) return static_cast<float>(t / attack);
    return static_cast<float>(std::exp(-(t - attack) / decay));
}

// Raised-cosine rise over `attack`, flat, raised-cosine fall over the last `release`.
float smooth_gate(double t, double length, double attack, double release) {
    if (t < 0 || t > length) return 0;
    double g = 1;
    if (t < attack) g = 0.5 - 0.5 * std::cos(std::numbers::pi * t / attack);
    if (t > length - release)
        g = std::min(g, 0.5 - 0.5 * std::cos(std::numbers::pi * (length - t) / release));
    return static_cast<float>(g);
}

double midi_hz(int note) {
    return 440.0 * std::pow(2.0, (note - 69) / 12.0);
}

size_t sample_count(double seconds) {
    return static_cast<size_t>(std::max(1L, std::lround(seconds * kSampleRate)));
}

// Takes out the offset (FM at whole-number ratios puts a sideband at 0 Hz), scales to
// `peak` and fades the last 5 ms so a cut-off tail never clicks. The music keeps its
// samples as made: any filter would break its seam.
void finish(Pcm& pcm, float peak, bool effect = true) {
    if (effect) {
        float x1 = 0, y1 = 0;
        for (float& s : pcm.samples) {
            const float y = s - x1 + 0.995f * y1;  // high pass at about 18 Hz
            x1 = s;
            s = y1 = y;
        }
    }
    const float p = pcm.peak();
    if (p > 0)
        for (float& s : pcm.samples) s *= peak / p;
    if (!effect) return;
    const size_t fade = std::min(pcm.samples.size(), sample_count(0.005));
    for (size_t i = 0; i < fade; ++i)
        pcm.samples[pcm.samples.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(fade);
}

Pcm blank(double seconds) {
    Pcm pcm;
    pcm.samples.assign(sample_count(seconds), 0.0f);
    return pcm;
}

double time_of(size_t i) {
    return static_cast<double>(i) * kDt;
}

// An effect made sample by sample from its time. [Units: s]
template <class Sample>
Pcm effect(double seconds, Sample&& sample) {
    Pcm pcm = blank(seconds);
    for (size_t i = 0; i < pcm.samples.size(); ++i) pcm.samples[i] = sample(time_of(i));
    finish(pcm, kEffectPeak);
    return pcm;
}

Pcm footstep(double seconds) {
    Noise noise(11);
    LowPass lp1, lp2;
    Osc knock;
    return effect(seconds, [&](double t) {
        const float dirt =
            lp2.next(lp1.next(noise.next(), 900), 700) * attack_decay(t, 0.003, 0.035);
        const float thud =
            knock.next(70 + 45 * std::exp(-t / 0.02)) * attack_decay(t, 0.002, 0.045);
        return 2.2f * dirt + 0.6f * thud;
    });
}

Pcm bite(double seconds) {
    Noise noise(23);
    BandPass snap, breath;
    LowPass jitter, rough;
    Osc carrier, modulator, tremolo;
    return effect(seconds, [&](double t) {
        const float n = noise.next();
        // Two clicks of teeth.
        const float clicks =
            snap.next(n, 2600, 0.4f) *
            (attack_decay(t, 0.001, 0.012) + 0.6f * attack_decay(t - 0.05, 0.001, 0.01));
        // The snarl: a rough, slightly wandering FM voice under breathy noise.
        const double s = t - 0.06;
        const float body = s < 0 ? 0 : smooth_gate(s, seconds - 0.06, 0.05, 0.25);
        const double f0 = 125 * (1 + 0.12 * jitter.next(n, 12) * 4);
        const float index = 2.5f * body;
        const float voice = carrier.next(f0 + index * f0 * modulator.next(f0));
        const float am = 0.65f + 0.35f * tremolo.next(31);
        const float hiss = breath.next(rough.next(n, 3000), 850, 0.9f);
        return 1.6f * clicks + body * am * (0.55f * voice + 0.9f * hiss);
    });
}

Pcm growl(double seconds) {
    Noise noise(37);
    LowPass rumble, tone, rough;
    Osc carrier, modulator, wobble;
    return effect(seconds, [&](double t) {
        const float n = noise.next();
        const float env = smooth_gate(t, seconds, 0.08, std::min(0.25, seconds * 0.4));
        const double f0 = 78 - 12 * t / seconds;  // falls a little as the breath runs out
        const double index = 2.4 + 1.4 * wobble.next(6);
        const float fm = carrier.next(f0 + index * f0 * 0.5 * modulator.next(f0 * 0.5));
        const float grit = 0.6f + 0.8f * std::abs(rough.next(n, 25)) * 3;
        const float breath = rumble.next(n, 450);
        return env * tone.next(grit * fm + 1.2f * breath, 1500);
    });
}

Pcm splash(double seconds) {
    Pcm pcm = blank(seconds);
    Noise noise(41);
    BandPass wash;
    for (size_t i = 0; i < pcm.samples.size(); ++i) {
        const double t = time_of(i);
        const double centre = 500 + 2500 * std::exp(-t / (seconds * 0.25));
        pcm.samples[i] =
            wash.next(noise.next(), centre, 0.5f) * attack_decay(t, 0.005, seconds * 0.22);
    }
    // Droplets falling back: short rising blips.
    Noise drops(43);
    for (int d = 0; d < 7; ++d) {
        const double at = drops.range(0.06f, static_cast<float>(seconds * 0.75));
        const double hz = drops.range(900, 1800);
        const float gain = drops.range(0.15f, 0.35f);
        Osc blip;
        for (size_t i = static_cast<size_t>(at * kSampleRate); i < pcm.samples.size(); ++i) {
            const double t = time_of(i) - at;
            if (t > 0.06) break;
            pcm.samples[i] += gain * blip.next(hz * (1 + 4 * t)) * attack_decay(t, 0.002, 0.012);
        }
    }
    finish(pcm, kEffectPeak);
    return pcm;
}

Pcm drink(double seconds) {
    Pcm pcm = blank(seconds);
    Noise noise(53);
    LowPass wet;
    const double gap = seconds / 3;
    for (int g = 0; g < 3; ++g) {
        Osc gulp;
        const double at = g * gap;
        for (size_t i = static_cast<size_t>(at * kSampleRate); i < pcm.samples.size(); ++i) {
            const double t = time_of(i) - at;
            if (t > gap) break;
            const double hz = 260 + 320 * std::min(1.0, t / 0.07);
            pcm.samples[i] += gulp.next(hz) * attack_decay(t, 0.006, 0.035);
        }
    }
    for (size_t i = 0; i < pcm.samples.size(); ++i)
        pcm.samples[i] += 0.15f * wet.next(noise.next(), 600);
    finish(pcm, kEffectPeak);
    return pcm;
}

Pcm eat(double seconds) {
    Noise noise(61);
    BandPass crunch, body;
    const double gap = seconds / 3;
    Osc chew;
    return effect(seconds, [&](double t) {
        const double local = std::fmod(t, gap);
        const float n = noise.next();
        const float grains = std::abs(n) > 0.35f ? 1.0f : 0.25f;
        const float env = attack_decay(local, 0.002, 0.022);
        const float s = crunch.next(n, 1900, 0.6f) + 0.6f * body.next(n, 800, 0.8f);
        return env * grains * s + 0.35f * chew.next(120) * attack_decay(local, 0.003, 0.03);
    });
}

Pcm coin(double seconds) {
    Pcm pcm = blank(seconds);
    const struct {
        double at, hz, decay;
    } notes[] = {{0.0, midi_hz(83), 0.06}, {0.07, midi_hz(88), seconds * 0.4}};  // B5, E6
    for (const auto& note : notes) {
        Osc p1, p2, p3;
        for (size_t i = static_cast<size_t>(note.at * kSampleRate); i < pcm.samples.size(); ++i) {
            const double t = time_of(i) - note.at;
            const float tone =
                p1.next(note.hz) + 0.3f * p2.next(note.hz * 2) + 0.12f * p3.next(note.hz * 3);
            pcm.samples[i] += tone * attack_decay(t, 0.002, note.decay);
        }
    }
    finish(pcm, kEffectPeak);
    return pcm;
}

Pcm button_click(double seconds) {
    Noise noise(71);
    BandPass tick;
    Osc high, low;
    return effect(seconds, [&](double t) {
        return high.next(1600) * attack_decay(t, 0.0005, 0.008) +
               0.5f * tick.next(noise.next(), 3500, 0.5f) * attack_decay(t, 0.0005, 0.003) +
               0.3f * low.next(420) * attack_decay(t, 0.001, 0.015);
    });
}

Pcm wave_horn(double seconds) {
    Pcm pcm = blank(seconds);
    // Two horns a fifth apart; the lower enters a little later, as a second player would.
    const struct {
        double at, hz;
        float gain;
    } horns[] = {{0.0, midi_hz(55), 1.0f}, {0.12, midi_hz(48), 0.45f}};  // G3, C3
    for (const auto& horn : horns) {
        Osc carrier, modulator, vibrato;
        LowPass mellow;
        const double length = seconds - horn.at;
        for (size_t i = static_cast<size_t>(horn.at * kSampleRate); i < pcm.samples.size(); ++i) {
            const double t = time_of(i) - horn.at;
            const float env = smooth_gate(t, length, 0.15, std::min(0.4, length * 0.3));
            const double scoop = 1 - 0.06 * std::exp(-t / 0.05);  // lips find the note
            const double vib =
                1 + 0.004 * std::min(1.0, std::max(0.0, t - 0.3) / 0.3) * vibrato.next(5);
            const double hz = horn.hz * scoop * vib;
            const double index = 0.4 + 2.4 * env;  // brighter when louder, as brass is
            const float s = carrier.next(hz + index * hz * modulator.next(hz));
            pcm.samples[i] += horn.gain * env * mellow.next(s, 2400);
        }
    }
    finish(pcm, kEffectPeak);
    return pcm;
}

// Adds a note rendered by `voice(t)` for `length` seconds at `at`, wrapping past the end to
// the start, so the loop's seam is as smooth as the rest of it.
template <class Voice>
void add_circular(Pcm& pcm, double at, double length, Voice&& voice) {
    const size_t n = pcm.samples.size();
    const size_t start = static_cast<size_t>(at * kSampleRate);
    const size_t count = sample_count(length);
    for (size_t k = 0; k < count; ++k) pcm.samples[(start + k) % n] += voice(time_of(k));
}

Pcm ambient_music(double seconds) {
    constexpr double kBar = 4.0;  // one chord per bar [Units: s]
    const int bars = std::max(4, static_cast<int>(std::lround(seconds / kBar)));
    Pcm pcm = blank(bars * kBar);
    // C, A minor 7, F major 7, G (add 9): slow and open, every note from one scale.
    constexpr int kChords[4][4] = {
        {48, 55, 64, 67}, {45, 52, 60, 67}, {41, 48, 57, 64}, {43, 50, 59, 62}};
    constexpr double kRelease = 1.6;
    for (int b = 0; b < bars; ++b) {
        const int* chord = kChords[b % 4];
        const double at = b * kBar;
        for (int v = 0; v < 4; ++v) {
            const double hz = midi_hz(chord[v]);
            Osc a1, a2, b1, b2, c1;
            add_circular(pcm, at, kBar + kRelease, [&](double t) {
                const float env = smooth_gate(t, kBar + kRelease, 1.4, kRelease + 0.4);
                // Two slightly detuned copies of each partial give the pad its slow shimmer.
                const float s = a1.next(hz * 0.9985) + a2.next(hz * 1.0015) +
                                0.3f * (b1.next(hz * 2 * 0.999) + b2.next(hz * 2 * 1.001)) +
                                0.1f * c1.next(hz * 3);
                return 0.12f * env * s;
            });
        }
        Osc bass;
        const double root = midi_hz(chord[0] - 12);
        add_circular(pcm, at, kBar + kRelease, [&](double t) {
            return 0.28f * smooth_gate(t, kBar + kRelease, 0.6, kRelease + 0.6) * bass.next(root);
        });
    }
    // A few soft bell notes from the pentatonic scale, on the beat.
    constexpr int kBells[] = {72, 74, 76, 79, 81, 84};
    Noise pick(83);
    for (int beat = 0; beat < bars * 4; ++beat) {
        if (pick.next() < 0.35f) continue;  // about a third of the beats ring
        const double hz = midi_hz(kBells[static_cast<size_t>(pick.range(0, 5.99f))]);
        const float gain = pick.range(0.05f, 0.1f);
        Osc carrier, modulator;
        add_circular(pcm, beat * 1.0, 2.5, [&](double t) {
            const double index = 1.4 * std::exp(-t / 0.35);
            const float s = carrier.next(hz + index * hz * 3.5 * modulator.next(hz * 3.5));
            return gain * attack_decay(t, 0.004, 0.7) * s;
        });
    }
    finish(pcm, kMusicPeak, false);
    return pcm;
}

}  // namespace

float Pcm::peak() const {
    float p = 0;
    for (float s : samples) p = std::max(p, std::abs(s));
    return p;
}

float Pcm::rms() const {
    if (samples.empty()) return 0;
    double sum = 0;
    for (float s : samples) sum += static_cast<double>(s) * s;
    return static_cast<float>(std::sqrt(sum / static_cast<double>(samples.size())));
}

Pcm synthesise(SynthSound sound, double seconds) {
    // In the order of SynthSound.
    using Recipe = Pcm (*)(double);
    constexpr std::array<Recipe, 10> kRecipes{
        footstep, bite, growl, splash, drink, eat, coin, button_click, wave_horn, ambient_music};
    const auto index = static_cast<size_t>(sound);
    if (index >= kRecipes.size()) return blank(seconds);
    return kRecipes[index](std::max(seconds, 0.01));
}

}  // namespace wp
