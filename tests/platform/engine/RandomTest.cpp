// The random source: one sequence per seed, and the bounds of each range.
#include <algorithm>
#include <climits>
#include <cstdint>
#include <ostream>
#include <set>

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include "platform/engine/engine.h"
#include "platform/engine/random.h"

namespace {

// Enough draws for the checks on spread to hold with a wide margin; with fixed seeds the draws are
// the same on each run.
constexpr int kDraws = 20000;

TEST(Random, SameSeedGivesTheSameSequence) {
    wp::Random a(42);
    wp::Random b(42);
    wp::Random c(43);
    int same_as_other_seed = 0;
    for (int i = 0; i < 1000; ++i) {
        const uint64_t x = a.next_u64();
        EXPECT_EQ(x, b.next_u64());
        // c is drawn once per round, in step with a and b, so values are compared at the same
        // place in each sequence.
        if (x == c.next_u64()) ++same_as_other_seed;
    }
    EXPECT_EQ(same_as_other_seed, 0);

    // Reseeding starts the sequence again; the engine's source is seeded the same way.
    a.set_seed(7);
    const int first = a.range(0, 1000000);
    a.set_seed(7);
    EXPECT_EQ(a.range(0, 1000000), first);
    wp::Engine engine(7);
    // Building the engine seeds the current source and uses up no draw, so its first value equals
    // the first one after set_seed(7).
    EXPECT_EQ(wp::Random::current().range(0, 1000000), first);
}

struct IntRange {
    int min;
    int max;
};
void PrintTo(const IntRange& r, std::ostream* os) {
    *os << "[" << r.min << ", " << r.max << ")";
}

class RandomIntRange : public ::testing::TestWithParam<IntRange> {};

TEST_P(RandomIntRange, StaysInsideWithTheUpperBoundExcluded) {
    const auto [min, max] = GetParam();
    wp::Random r(5);
    std::set<int> seen;
    for (int i = 0; i < kDraws; ++i) {
        const int v = r.range(min, max);
        ASSERT_GE(v, min);
        ASSERT_LT(v, max);
        seen.insert(v);
    }
    // Small spans show every value, both ends included.
    if (static_cast<int64_t>(max) - min <= 16) {
        // Worked in 64 bits because INT_MAX - INT_MIN does not fit in an int. For {-3, 3} the set
        // must hold 6 values, -3 to 2.
        EXPECT_EQ(static_cast<int64_t>(seen.size()), static_cast<int64_t>(max) - min);
    }
}

// {10, 11} can only give 10, and the INT_MIN to INT_MAX case has a span wider than int itself.
INSTANTIATE_TEST_SUITE_P(Random, RandomIntRange,
                         ::testing::Values(IntRange{0, 2}, IntRange{-3, 3}, IntRange{10, 11},
                                           IntRange{0, 7}, IntRange{INT_MIN, INT_MAX},
                                           IntRange{-1000000, 1000000}));

TEST(Random, FloatRangeStaysWithinBothBounds) {
    wp::Random r(9);
    // Both start outside the range on the far side, so the first draw replaces them.
    float lowest = 10;
    float highest = -10;
    for (int i = 0; i < kDraws; ++i) {
        const float v = r.range(-2.5f, 4.0f);
        ASSERT_GE(v, -2.5f);
        // Unlike the integer form, the float form may return its upper bound.
        ASSERT_LE(v, 4.0f);
        lowest = std::min(lowest, v);
        highest = std::max(highest, v);
    }
    // Spread over the whole range, not bunched at one end.
    EXPECT_LT(lowest, -2.4f);
    // Each 0.1 margin is about 1.5% of the 6.5 span, so some 300 of the 20000 draws should land
    // there.
    EXPECT_GT(highest, 3.9f);
}

TEST(Random, EmptyOrReversedRangeGivesTheMinimum) {
    wp::Random r(3);
    EXPECT_EQ(r.range(5, 5), 5);
    // A reversed range is not swapped: the first argument comes back, 5 and not 2.
    EXPECT_EQ(r.range(5, 2), 5);
    EXPECT_EQ(r.range(1.5f, 1.5f), 1.5f);
    EXPECT_EQ(r.range(1.5f, -1.0f), 1.5f);
}

TEST(Random, InsideUnitSphereStaysInsideAndFillsIt) {
    wp::Random r(11);
    glm::vec3 sum(0);
    int outer_shell = 0;
    for (int i = 0; i < kDraws; ++i) {
        const glm::vec3 p = r.inside_unit_sphere();
        // The small allowance is for rounding in the length of a point on the surface.
        ASSERT_LE(glm::length(p), 1.0f + 1e-6f);
        sum += p;
        if (glm::length(p) > 0.8f) ++outer_shell;
    }
    // Centred on the origin, and uniform in volume: the shell past 0.8 holds ~49%.
    EXPECT_LT(glm::length(sum / static_cast<float>(kDraws)), 0.03f);
    // The inner ball holds 0.8 cubed = 0.512 of the volume. Picking the radius evenly would put
    // only 20% in the shell and fail here.
    EXPECT_NEAR(static_cast<double>(outer_shell) / kDraws, 1.0 - 0.512, 0.03);
}

}  // namespace
