// A player who survives a level as a person would, without any ad offer: fights the
// nearest hostile, and between fights, hurt, walks to the nearest carcass or food and eats.
// Neither the health offer, the revive nor the continue offer is ever pressed; the in-play
// ad dialog is gone through.
#pragma once

#include <algorithm>
#include <vector>

#include "gameplay/DeathEnemey.h"
#include "gameplay/EatingObject.h"
#include "platform/actors/creature_ai.h"
#include "platform/physics/collider.h"
#include "support/MissionPlay.h"

class Survivor : public Fight {
protected:
    // Hurt below this share of full health and with no hostile this near, the player eats.
    static constexpr float kHungry = 0.6f;
    static constexpr float kSafe = 8.0f;  // [Units: m]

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
        // Play stands still under the in-play ad dialog: the player goes through it.
        if (Shown("AdDialog")) {
            if (!Press("AdDialogClose") && !Shown("AdsLoadingPanel")) Press("AdDialogContinue");
            return;
        }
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
