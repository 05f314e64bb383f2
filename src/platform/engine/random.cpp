/*
 * Draws every number from one 256-bit state, which each call to next_u64 advances. The integer,
 * float and sphere draws are built on it, so an extra draw anywhere shifts all later results for
 * the same seed.
 */
#include "platform/engine/random.h"

#include "platform/engine/engine.h"

namespace wp {
namespace {

uint64_t splitmix64(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

uint64_t rotl(uint64_t x, int k) {
    return (x << k) | (x >> (64 - k));
}

}  // namespace

void Random::set_seed(uint64_t seed) {
    uint64_t x = seed;
    // Spreads the seed over the four words. They come out distinct, so even seed 0 avoids the
    // all-zero state, from which the generator would only ever give 0.
    for (uint64_t& s : state_) s = splitmix64(x);
}

// xoshiro256** : small, fast, and good enough for gameplay randomness.
uint64_t Random::next_u64() {
    const uint64_t result = rotl(state_[1] * 5, 7) * 9;
    const uint64_t t = state_[1] << 17;
    state_[2] ^= state_[0];
    state_[3] ^= state_[1];
    state_[1] ^= state_[2];
    state_[0] ^= state_[3];
    state_[2] ^= t;
    state_[3] = rotl(state_[3], 45);
    return result;
}

int Random::range(int min, int max) {
    if (max <= min) return min;
    // Widened before subtracting, as the distance between two ints can overflow int.
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
    // Lemire's multiply-shift with rejection: unbiased for any span.
    uint64_t x = next_u64() >> 32;
    // The high half of the product is the offset from min. For range(1, 7) the span is 6, and x =
    // 2^31 + 1 gives high half 3, so the result is 4. The threshold is 2^32 mod 6 = 4, and low
    // halves under it are redrawn.
    uint64_t m = x * span;
    uint32_t low = static_cast<uint32_t>(m);
    if (low < span) {
        const uint32_t threshold = static_cast<uint32_t>(-static_cast<uint32_t>(span) % span);
        while (low < threshold) {
            x = next_u64() >> 32;
            m = x * span;
            low = static_cast<uint32_t>(m);
        }
    }
    return static_cast<int>(min + static_cast<int64_t>(m >> 32));
}

float Random::value() {
    // 24 random bits over 2^24 - 1 so that both 0 and 1 can come out.
    return static_cast<float>(next_u64() >> 40) / 16777215.0f;
}

float Random::range(float min, float max) {
    if (max <= min) return min;
    return min + (max - min) * value();
}

glm::vec3 Random::inside_unit_sphere() {
    for (;;) {
        const glm::vec3 p(range(-1.0f, 1.0f), range(-1.0f, 1.0f), range(-1.0f, 1.0f));
        // Points in the cube's corners are redrawn, not scaled inwards, which keeps the density
        // even; about 52 % of tries succeed.
        if (p.x * p.x + p.y * p.y + p.z * p.z <= 1.0f) return p;
    }
}

Random& Random::current() {
    return Engine::current().random();
}

}  // namespace wp
