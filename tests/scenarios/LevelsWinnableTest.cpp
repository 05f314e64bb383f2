// Every shipped level is won by a player who fights and eats, without any ad offer (the
// Survivor), on a later visit: tutorial done, cut scenes seen and skipped. A death fails.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "support/SurvivorPlay.h"

namespace {

constexpr int kLevels = 5;
constexpr double kLimit = 15 * 60;  // game time a level may take [Units: s]

struct LevelCase {
    int level;  // "CurrentLevsls"
    uint64_t seed;
};

class LevelsWinnable : public Survivor, public ::testing::WithParamInterface<LevelCase> {
protected:
    LevelsWinnable() {
        const int level = GetParam().level;
        before_first_frame = [level] {
            wp::Prefs::set_int("CurrentLevsls", level);
            for (int n = 1; n <= kLevels; ++n)
                wp::Prefs::set_int("CutScene" + std::to_string(n), 1);
        };
    }
};

TEST_P(LevelsWinnable, ByAPlayerWhoFightsAndEats) {
    const LevelCase c = GetParam();
    Start(c.seed);
    const double start = now();
    RunUntil(
        [&] {
            PlayerFrame();
            return hud().winpannel->active_self() || controller().is_dead();
        },
        kLimit);
    const double took = now() - start;
    const bool won = hud().winpannel->active_self();
    const float health = controller().health();
    const std::string figures = "level " + std::to_string(c.level + 1) + " seed " +
                                std::to_string(c.seed) + ": " + (won ? "won" : "lost") + " after " +
                                std::to_string(took) + " s, health " + std::to_string(health) +
                                ", lowest " + std::to_string(lowest * 100) + " %, status " +
                                hud().waveStatus->text();
    std::printf("%s\n", figures.c_str());  // one line a level, for the balance table
    RecordProperty("seconds_to_win", std::to_string(took));
    RecordProperty("health_left", std::to_string(health));
    ASSERT_FALSE(controller().is_dead()) << figures;
    ASSERT_TRUE(hud().winpannel->active_self()) << figures;
    EXPECT_EQ(Count("level win pannel active"), 1);
}

std::vector<LevelCase> Cases() {
    std::vector<LevelCase> cases;
    for (const uint64_t seed : {1, 2, 3})
        for (int level = 0; level < kLevels; ++level) cases.push_back({level, seed});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(ShippedLevels, LevelsWinnable, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<LevelCase>& info) {
                             return "Level" + std::to_string(info.param.level + 1) + "Seed" +
                                    std::to_string(info.param.seed);
                         });

}  // namespace
