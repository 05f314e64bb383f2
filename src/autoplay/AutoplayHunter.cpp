#include "autoplay/AutoplayHunter.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>
#include <glm/vec2.hpp>

#include "autoplay/AutoplayEyes.h"
#include "autoplay/AutoplayHands.h"
#include "gameplay/DeathEnemey.h"
#include "gameplay/EatingObject.h"
#include "gameplay/GameplayManger.h"
#include "gameplay/PlayerManager.h"
#include "gameplay/WaterTrigger.h"
#include "missions/WaveManager.h"
#include "platform/actors/character_controller.h"
#include "platform/actors/creature_ai.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/scene.h"
#include "platform/physics/collider.h"

namespace {

// The camera turns at most this much a frame, about as fast as a mouse flick. [Units: deg]
constexpr float kTurnPerFrame = 12.0f;
// Within this reach, and facing the target, a blow lands. [Units: m]
constexpr float kReach = 2.6f;
// While a meal lasts, the eat button is pressed this often. [Units: s]
constexpr double kEatPressEvery = 3.0;

float GroundDistance(glm::vec3 a, glm::vec3 b) {
    return glm::length(glm::vec2(a.x - b.x, a.z - b.z));
}

// `degrees` brought into -180..180.
float Wrapped(float degrees) {
    return std::remainder(degrees, 360.0f);
}

bool Alive(const wp::GameObject* o) {
    if (o == nullptr || !o->active_in_hierarchy()) return false;
    const auto* ai = o->get_component<wp::CreatureAI>();
    return ai != nullptr && !ai->is_dead();
}

}  // namespace

void AutoplayHunter::reset() {
    need_ = Need::Fight;
    bite_next_ = true;
    creatures_.clear();
    next_look_ = 0;
    stuck_since_ = -1;
    unstick_until_ = -1;
}

wp::GameObject* AutoplayHunter::nearest_hostile(glm::vec3 me, float& distance) {
    wp::GameObject* best = nullptr;
    distance = 1e9f;
    auto consider = [&](wp::GameObject* o, bool wave) {
        if (!Alive(o)) return;
        const auto* ai = o->get_component<wp::CreatureAI>();
        if (!wave && ai->temper != wp::CreatureTemper::Hostile) return;
        const float d = GroundDistance(o->transform().position(), me);
        if ((wave || d <= kSafe) && d < distance) best = o, distance = d;
    };
    for (const auto& h : creatures_) consider(h.get(), false);
    if (WaveManager::instance.alive())
        for (const auto& h : WaveManager::instance->enemies) consider(h.get(), true);
    return best;
}

wp::GameObject* AutoplayHunter::nearest_meal(const wp::Engine& engine, glm::vec3 me) const {
    wp::GameObject* best = nullptr;
    float best_distance = 1e9f;
    auto consider = [&](wp::GameObject& o) {
        if (!o.active_in_hierarchy()) return;
        const float d = GroundDistance(o.transform().position(), me);
        if (d < best_distance) best = &o, best_distance = d;
    };
    const wp::Scene& scene = *engine.active_scene();
    for (DeathEnemey* carcass : scene.find_components<DeathEnemey>())
        if (auto* volume = carcass->get_component<wp::Collider>(); volume && volume->enabled())
            consider(*carcass->game_object());
    for (EatingObject* food : scene.find_components<EatingObject>()) consider(*food->game_object());
    return best;
}

wp::GameObject* AutoplayHunter::nearest_prey(glm::vec3 me) const {
    wp::GameObject* best = nullptr;
    float best_distance = kHuntRange;
    for (const auto& h : creatures_) {
        wp::GameObject* o = h.get();
        if (!Alive(o) || o->get_component<wp::CreatureAI>()->temper != wp::CreatureTemper::Prey)
            continue;
        const float d = GroundDistance(o->transform().position(), me);
        if (d < best_distance) best = o, best_distance = d;
    }
    return best;
}

wp::GameObject* AutoplayHunter::nearest_water(const wp::Engine& engine, glm::vec3 me) const {
    wp::GameObject* best = nullptr;
    float best_distance = 1e9f;
    for (WaterTrigger* water : engine.active_scene()->find_components<WaterTrigger>()) {
        wp::GameObject* o = water->game_object();
        const float d = GroundDistance(o->transform().position(), me);
        if (d < best_distance) best = o, best_distance = d;
    }
    return best;
}

float AutoplayHunter::approach(glm::vec3 at, float stop, AutoplayHands& hands, bool sprint) {
    const glm::vec3 me = character_->transform().position();
    const float bearing = glm::degrees(std::atan2(at.x - me.x, at.z - me.z));
    const float error = Wrapped(bearing - camera_yaw_);
    const float turn = std::clamp(error, -kTurnPerFrame, kTurnPerFrame);
    const float d = GroundDistance(at, me);
    // Close in, the stick barely pushed keeps the character turning to face `at`; a sharp
    // turn slows it, so it does not run wide.
    float push = d > stop ? 1.0f : 0.05f;
    if (std::abs(error) > 60.0f) push = std::min(push, 0.3f);
    hands.walk({0.0f, push}, turn, sprint && push >= 1.0f);
    pushing_ = push >= 1.0f;
    return d;
}

void AutoplayHunter::strike(const wp::GameObject& target, const AutoplayEyes& eyes,
                            AutoplayHands& hands) {
    const glm::vec3 at = target.transform().position();
    const float d =
        approach(at, 1.6f, hands, GroundDistance(at, character_->transform().position()) > 20.0f);
    if (d >= kReach) return;
    glm::vec3 to = at - character_->transform().position();
    glm::vec3 forward = character_->transform().forward();
    to.y = forward.y = 0;
    if (glm::length(to) < 1e-3f || glm::dot(glm::normalize(to), glm::normalize(forward)) <= 0.8f)
        return;
    // A blow only when its button is free again (a player sees the cool-down on it).
    const char* button = bite_next_ ? "Attack1Button" : "Attack2Button";
    if (!eyes.press_point(button)) return;
    hands.tap(bite_next_ ? "J" : "K");
    bite_next_ = !bite_next_;
}

bool AutoplayHunter::unstick(AutoplayHands& hands, double game_time) {
    if (game_time < unstick_until_) {
        hands.walk({0.6f, 1.0f}, kTurnPerFrame * 0.5f, false);
        return true;
    }
    const glm::vec3 me = character_->transform().position();
    if (!pushing_ || GroundDistance(me, stuck_from_) > 1.0f) {
        stuck_from_ = me;
        stuck_since_ = game_time;
        return false;
    }
    if (game_time - stuck_since_ < 3.0) return false;
    // Pushed for three seconds and not a metre further: something is in the way.
    hands.tap("Space");
    unstick_until_ = game_time + 1.0;
    stuck_since_ = game_time;
    return true;
}

void AutoplayHunter::frame(const wp::Engine& engine, const AutoplayEyes& eyes, AutoplayHands& hands,
                           double game_time) {
    character_ =
        PlayerManager::Instance.alive() ? PlayerManager::Instance->CurrentPlayer.get() : nullptr;
    const auto* controller =
        character_ != nullptr ? character_->get_component<wp::CharacterController>() : nullptr;
    if (controller == nullptr || controller->is_dead() || !GameplayManger::Instance.alive()) {
        hands.stand();
        return;
    }
    camera_yaw_ = controller->camera_yaw();
    const GameplayManger& hud = *GameplayManger::Instance;
    if (game_time >= next_look_) {
        next_look_ = game_time + 0.25;
        creatures_.clear();
        for (wp::CreatureAI* ai : engine.active_scene()->find_components<wp::CreatureAI>())
            creatures_.emplace_back(ai->game_object());
    }
    if (unstick(hands, game_time)) return;
    pushing_ = false;

    const glm::vec3 me = character_->transform().position();
    const float health = hud.healthfill ? hud.healthfill->fill_amount() : 1.0f;
    const float thirst = hud.thirstFill ? hud.thirstFill->fill_amount() : 1.0f;
    float distance = 0;
    wp::GameObject* hostile = nearest_hostile(me, distance);
    const bool safe = distance > kSafe;

    if (need_ == Need::Fight && safe && health < kHungry) need_ = Need::Eat;
    if (need_ == Need::Fight && safe && thirst < kThirsty) need_ = Need::Drink;
    if (need_ == Need::Eat && (health > 0.95f || !safe)) need_ = Need::Fight;
    if (need_ == Need::Drink && (thirst > 0.95f || !safe)) need_ = Need::Fight;

    if (need_ == Need::Eat) {
        if (hud.coolingDown) {
            // The meal runs while the character stands in it; a press now and then plays
            // the eating.
            hands.stand();
            if (game_time >= next_eat_press_ && eyes.press_point("EatButton")) {
                hands.tap("E");
                next_eat_press_ = game_time + kEatPressEvery;
            }
            return;
        }
        if (const wp::GameObject* meal = nearest_meal(engine, me)) {
            approach(meal->transform().position(), 0.3f, hands);
            return;
        }
        if (const wp::GameObject* prey = nearest_prey(me)) {
            strike(*prey, eyes, hands);
            return;
        }
        need_ = Need::Fight;
    }
    if (need_ == Need::Drink) {
        if (hud.watercooldown) {
            hands.stand();
            return;
        }
        if (eyes.press_point("DrinkButton")) {
            hands.stand();
            hands.tap("Q");
            return;
        }
        if (const wp::GameObject* water = nearest_water(engine, me)) {
            approach(water->transform().position(), 0.0f, hands, true);
            return;
        }
        need_ = Need::Fight;
    }
    if (hostile != nullptr) {
        strike(*hostile, eyes, hands);
        return;
    }
    hands.stand();
}
