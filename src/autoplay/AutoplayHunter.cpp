#include "autoplay/AutoplayHunter.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>
#include <glm/vec2.hpp>

#include "autoplay/AutoplayEyes.h"
#include "autoplay/AutoplayHands.h"
#include "gameplay/PlayerManager.h"
#include "platform/actors/character_controller.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"

namespace {

// The camera turns at most this much a frame, about as fast as a mouse flick. [Units: deg]
constexpr float kTurnPerFrame = 12.0f;
// Within this reach, and facing the target, a blow lands. [Units: m]
constexpr float kReach = 2.6f;
// While a meal lasts, the eat button is pressed this often. [Units: s]
constexpr double kEatPressEvery = 3.0;
// Searched this many legs without a hostile outside the spawn zones in sight, the enemies
// left may be among the zones' creatures.
constexpr int kZoneLegs = 4;

// `degrees` brought into -180..180.
float Wrapped(float degrees) {
    return std::remainder(degrees, 360.0f);
}

// The last whole number in `text` ("Wave Number: 2\nEnemies Remaining: 3" gives 3), or -1.
int LastNumber(const std::string& text) {
    int value = -1;
    for (size_t i = 0; i < text.size();) {
        if (std::isdigit(static_cast<unsigned char>(text[i])) == 0) {
            ++i;
            continue;
        }
        value = 0;
        for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])) != 0; ++i)
            value = std::min(value * 10 + (text[i] - '0'), 1'000'000);
    }
    return value;
}

}  // namespace

void AutoplayHunter::reset() {
    sight_.reset();
    need_ = Need::Fight;
    bite_next_ = true;
    stuck_since_ = -1;
    unstick_until_ = -1;
    eat_ring_ = drink_ring_ = 0;
    eating_ = drinking_ = false;
    searching_ = searched_ = false;
}

const Sighting* AutoplayHunter::foe(glm::vec3 me, bool enemies_left, bool& upon) const {
    const Sighting* near = sight_.nearest(SightKind::Hostile, me, kSafe);
    upon = near != nullptr;
    if (upon || !enemies_left) return near;
    if (const Sighting* out = sight_.nearest(SightKind::Hostile, me, 1e9f, true)) return out;
    return searching_ && search_leg_ >= kZoneLegs ? sight_.nearest(SightKind::Hostile, me)
                                                  : nullptr;
}

bool AutoplayHunter::filling(float now, float& before) {
    const bool grew = now > before;
    before = now;
    return grew;
}

float AutoplayHunter::approach(glm::vec3 at, float stop, AutoplayHands& hands, bool sprint) {
    const glm::vec3 me = character_->transform().position();
    const float bearing = glm::degrees(std::atan2(at.x - me.x, at.z - me.z));
    const float error = Wrapped(bearing - camera_yaw_);
    const float turn = std::clamp(error, -kTurnPerFrame, kTurnPerFrame);
    const float d = AutoplaySight::ground_distance(at, me);
    // Close in, the stick barely pushed keeps the character turning to face `at`; a sharp
    // turn slows it, so it does not run wide.
    float push = d > stop ? 1.0f : 0.05f;
    if (std::abs(error) > 60.0f) push = std::min(push, 0.3f);
    hands.walk({0.0f, push}, turn, sprint && push >= 1.0f);
    pushing_ = push >= 1.0f;
    return d;
}

void AutoplayHunter::strike(glm::vec3 at, const AutoplayEyes& eyes, AutoplayHands& hands) {
    const float d =
        approach(at, 1.6f, hands,
                 AutoplaySight::ground_distance(at, character_->transform().position()) > 20.0f);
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

void AutoplayHunter::search(AutoplayHands& hands) {
    const glm::vec3 me = character_->transform().position();
    searched_ = true;
    if (!searching_) {
        searching_ = true;
        search_from_ = me;
        search_leg_ = 0;
        look_round_left_ = 360;
    }
    if (look_round_left_ > 0) {
        hands.walk({0.0f, 0.0f}, kTurnPerFrame, false);
        look_round_left_ -= kTurnPerFrame;
        return;
    }
    // The corner at the end of the current leg: north, east, south, west, each second leg
    // one longer, so the walk winds outwards over ground not yet seen.
    constexpr glm::vec3 kHeadings[] = {{0, 0, 1}, {1, 0, 0}, {0, 0, -1}, {-1, 0, 0}};
    glm::vec3 corner = search_from_;
    for (int leg = 0; leg <= search_leg_; ++leg) {
        const int lengths = leg / 2 + 1;  // kSearchLeg for legs 0 and 1, twice it for 2 and 3
        corner += kHeadings[leg % 4] * (kSearchLeg * static_cast<float>(lengths));
    }
    if (approach(sight_.on_ground(corner, 8.0f), 0.0f, hands) < 2.0f) {
        ++search_leg_;
        look_round_left_ = 360;
    }
}

bool AutoplayHunter::unstick(AutoplayHands& hands, double game_time) {
    if (game_time < unstick_until_) {
        hands.walk({0.6f, 1.0f}, kTurnPerFrame * 0.5f, false);
        return true;
    }
    const glm::vec3 me = character_->transform().position();
    if (!pushing_ || AutoplaySight::ground_distance(me, stuck_from_) > 1.0f) {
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
    // The player's own character, which a player always sees.
    character_ =
        PlayerManager::Instance.alive() ? PlayerManager::Instance->CurrentPlayer.get() : nullptr;
    const auto* controller =
        character_ != nullptr ? character_->get_component<wp::CharacterController>() : nullptr;
    if (controller == nullptr || controller->is_dead()) {
        hands.stand();
        return;
    }
    camera_yaw_ = controller->camera_yaw();
    sight_.look(engine, eyes.screen(), game_time);
    eating_ = filling(eyes.fill_of("EatRing").value_or(0.0f), eat_ring_);
    drinking_ = filling(eyes.fill_of("DrinkRing").value_or(0.0f), drink_ring_);
    // A search goes on only while every frame searches (or gets unstuck on the way).
    if (!searched_) searching_ = false;
    searched_ = false;
    if (unstick(hands, game_time)) {
        searched_ = searching_;
        return;
    }
    pushing_ = false;

    const glm::vec3 me = character_->transform().position();
    const float health = eyes.fill_of("HealthBar").value_or(1.0f);
    const float thirst = eyes.fill_of("ThirstBar").value_or(1.0f);
    const bool enemies_left = LastNumber(eyes.text_of("WaveStatus")) > 0;
    bool upon = false;
    const Sighting* hostile = foe(me, enemies_left, upon);
    const bool safe = !upon;

    if (need_ == Need::Fight && safe && health < kHungry) need_ = Need::Eat;
    if (need_ == Need::Fight && safe && thirst < kThirsty) need_ = Need::Drink;
    if (need_ == Need::Eat && (health > 0.95f || !safe)) need_ = Need::Fight;
    if (need_ == Need::Drink && (thirst > 0.95f || !safe)) need_ = Need::Fight;

    if (need_ == Need::Eat) {
        if (eating_) {
            // The meal runs while the character stands in it; a press now and then plays
            // the eating.
            hands.stand();
            if (game_time >= next_eat_press_ && eyes.press_point("EatButton")) {
                hands.tap("E");
                next_eat_press_ = game_time + kEatPressEvery;
            }
            return;
        }
        const Sighting* meal = sight_.nearest(SightKind::Carcass, me);
        const float carcass_at =
            meal != nullptr ? AutoplaySight::ground_distance(meal->position, me) : 1e9f;
        if (const Sighting* food = sight_.nearest(SightKind::Food, me, carcass_at)) meal = food;
        if (meal != nullptr) {
            approach(meal->position, 0.3f, hands);
            return;
        }
        if (const Sighting* prey = sight_.nearest(SightKind::Prey, me, kHuntRange)) {
            strike(sight_.where(*prey), eyes, hands);
            return;
        }
        if (hostile == nullptr) {
            search(hands);
            return;
        }
        need_ = Need::Fight;
    }
    if (need_ == Need::Drink) {
        if (drinking_) {
            hands.stand();
            return;
        }
        if (eyes.press_point("DrinkButton")) {
            hands.stand();
            hands.tap("Q");
            return;
        }
        if (const Sighting* pond = sight_.nearest(SightKind::Water, me)) {
            approach(pond->position, 0.0f, hands, true);
            return;
        }
        if (hostile == nullptr) {
            search(hands);
            return;
        }
        need_ = Need::Fight;
    }
    if (hostile != nullptr) {
        strike(sight_.where(*hostile), eyes, hands);
        return;
    }
    if (enemies_left) {
        search(hands);
        return;
    }
    hands.stand();
}
