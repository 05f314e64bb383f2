// The game's one random source. Seeded once per run (--seed); headless runs with the same
// seed draw the same numbers in the same order, which scenario tests and benchmarks rely on.
//
// The mapping from raw bits to ranges is our own (not the standard distributions), so a
// seed gives the same sequence with every compiler and standard library. The run's source
// is reached as Random::current().
#pragma once

#include <cstdint>

#include <glm/vec3.hpp>

namespace wp {

class Random {
public:
    explicit Random(uint64_t seed = 0) { set_seed(seed); }

    // The engine's random source (the one seeded from the command line).
    static Random& current();

    void set_seed(uint64_t seed);

    // An integer in [min, max): the upper bound is excluded. Returns min when max <= min.
    int range(int min, int max);
    // A float in [min, max]: both bounds included. Returns min when max <= min.
    float range(float min, float max);
    // A float in [0, 1], both included.
    float value();
    // A point inside the sphere of radius 1 around the origin (uniform in volume).
    glm::vec3 inside_unit_sphere();

    // Raw 64 random bits.
    uint64_t next_u64();

private:
    uint64_t state_[4] = {};
};

}  // namespace wp
