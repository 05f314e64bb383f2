// Every shipped level is won by a player who fights and eats, without any ad offer: on a
// later visit (tutorial done, cut scenes seen and skipped) the character fights the nearest
// hostile, and between fights, hurt, walks to the nearest carcass or food and eats. Neither
// the health offer, the revive nor the continue offer is ever pressed: a death fails.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "gameplay/DeathEnemey.h"
#include "gameplay/EatingObject.h"
#include "platform/actors/creature_ai.h"
#include "support/MissionPlay.h"

namespace {

constexpr int kLevels = 5;
constexpr double kLimit = 15 * 60;  // game time a level may take [Units: s]
// Hurt below this share of full health and with no hostile this near, the player eats.
constexpr float kHungry = 0.6f;
constexpr float kSafe = 8.0f;  // [Units: m]

struct LevelCase {
    int level;  // "CurrentLevsls"
    uint64_t seed;
};

class LevelsWinnable : public Fight, public ::testing::WithParamInterface<LevelCase> {
protected:
    LevelsWinnable() {
        const int level = GetParam().level;
        before_first_frame = [level] {
            wp::Prefs::set_int("CurrentLevsls", level);
            for (int n = 1; n <= kLevels; ++n)
                wp::Prefs::set_int("CutScene" + std::to_string(n), 1);
        };
    }

    // The nearest living hostile: a wave enemy, or any hostile creature (a zone's zombie,
    // bear or boar) within `kSafe`, which is upon the player whether it fights or not.
    wp::GameObject* NearestHostile(float& distance) {
        if (now() >= next_look) {
            next_look = now() + 0.25;
            hostiles.clear();
            for (wp::CreatureAI* ai : engine().active_scene()->find_components<wp::CreatureAI>())
                if (ai->temper == wp::CreatureTemper::Hostile)
                    hostiles.emplace_back(ai->game_object());
        }
        wp::GameObject* best = nullptr;
        distance = 1e9f;
        const glm::vec3 me = player().transform().position();
        auto consider = [&](const wp::Handle<wp::GameObject>& h, bool wave) {
            wp::GameObject* o = h.get();
            if (o == nullptr || !o->active_in_hierarchy()) return;
            const auto* ai = o->get_component<wp::CreatureAI>();
            if (ai == nullptr || ai->is_dead()) return;
            const float d = GroundDistance(o->transform().position(), me);
            if ((wave || d <= kSafe) && d < distance) best = o, distance = d;
        };
        for (const auto& h : hostiles) consider(h, false);
        if (WaveManager::instance.alive())
            for (const auto& h : WaveManager::instance->enemies) consider(h, true);
        return best;
    }
    // The nearest edible thing: a carcass or a piece of food.
    wp::GameObject* NearestMeal() {
        wp::GameObject* best = nullptr;
        float best_distance = 1e9f;
        const glm::vec3 me = player().transform().position();
        auto consider = [&](wp::GameObject& o) {
            if (!o.active_in_hierarchy()) return;
            const float d = GroundDistance(o.transform().position(), me);
            if (d < best_distance) best = &o, best_distance = d;
        };
        wp::Scene& scene = *engine().active_scene();
        for (DeathEnemey* carcass : scene.find_components<DeathEnemey>())
            if (auto* volume = carcass->get_component<wp::Collider>(); volume && volume->enabled())
                consider(*carcass->game_object());
        for (EatingObject* food : scene.find_components<EatingObject>())
            consider(*food->game_object());
        return best;
    }

    void PlayerFrame() {
        if (Press("SkipButton")) return;
        const float share = controller().health() / controller().max_health;
        lowest = std::min(lowest, share);
        float distance = 0;
        wp::GameObject* hostile = NearestHostile(distance);
        if (share < kHungry && distance > kSafe) eating = true;
        if (eating && (share > 0.95f || distance <= kSafe)) eating = false;
        if (eating) {
            if (hud().coolingDown) {
                controller().set_input({});  // the meal runs while the character stands in it
                Press("EatButton");
                return;
            }
            if (wp::GameObject* meal = NearestMeal()) {
                Approach(meal->transform().position(), 0.3f);
                return;
            }
            eating = false;
        }
        if (hostile == nullptr) {
            controller().set_input({});
            return;
        }
        Strike(*hostile);
    }

    std::vector<wp::Handle<wp::GameObject>> hostiles;  // looked up four times a second
    double next_look = 0;
    bool eating = false;
    float lowest = 1;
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
