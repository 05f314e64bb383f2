#include "platform/actors/creature_ai.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include <glm/geometric.hpp>

#include "platform/actors/animator.h"
#include "platform/actors/character_controller.h"
#include "platform/engine/engine.h"
#include "platform/engine/random.h"
#include "platform/nav/nav_agent.h"
#include "platform/physics/terrain.h"

namespace wp {
namespace {

// Re-targeting costs a path request; four a second keeps a chase tight enough while a
// level of 60 creatures asks for no more than a few hundred paths a second. [Units: s]
constexpr double kDecisionInterval = 0.25;
// How often a creature with no player in its scene looks for one again. [Units: s]
constexpr double kLookupInterval = 1.0;
// A grazing creature picks a new spot this often. [Units: s]
constexpr float kWanderMin = 3.0f;
constexpr float kWanderMax = 6.0f;
// How long a blow from the player outweighs distance. [Units: s]
constexpr double kProvokedTime = 8.0;
// Fleeing prey calm down only once the player is this much farther than where they took
// fright, so they do not flicker between fleeing and grazing at the edge.
constexpr float kCalmFactor = 1.5f;
// How far ahead each leg of a flight aims. [Units: m]
constexpr float kFleeLeg = 8.0f;
// Walking directly, a goal this close is reached. [Units: m]
constexpr float kArriveDistance = 0.05f;
// A chaser stops a little inside its reach so the strike is not lost to a step back.
constexpr float kReachMargin = 0.8f;
constexpr float kTurnRate = 12.0f;  // [Units: 1/s]
constexpr float kTwoPi = 6.28318531f;

float ground_distance(const glm::vec3& a, const glm::vec3& b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

}  // namespace

GameObject* CreatureAI::player() const {
    if (GameObject* p = player_.get()) return p;
    GameObject* p = tagged_player_.get();
    return p != nullptr && p->active_in_hierarchy() && p->compare_tag("Player") ? p : nullptr;
}

void CreatureAI::set_player(GameObject* player) {
    player_ = player;
    controller_ = player != nullptr ? player->get_component<CharacterController>() : nullptr;
}

NavAgent* CreatureAI::agent_on_mesh() const {
    NavAgent* a = agent_.get();
    return a != nullptr && a->is_running() && a->on_mesh() ? a : nullptr;
}

void CreatureAI::on_enable() {
    agent_ = get_component<NavAgent>();
    animator_ = get_component<Animator>();
    // Pooled creatures come back out alive.
    if (!enabled_once_ || is_dead()) {
        enabled_once_ = true;
        revive();
    }
    spawn_known_ = false;
    mode_ = Mode::Graze;
    has_goal_ = false;
    const double now = Engine::current().game_time();
    // Spread the decisions of creatures enabled together over the interval.
    next_decision_ = now + Random::current().range(0.0f, static_cast<float>(kDecisionInterval));
    next_wander_ = now + Random::current().range(0.5f, kWanderMin);
    next_lookup_ = now;
}

void CreatureAI::revive() {
    health_ = starting_health;
    if (agent_parked_) {
        agent_parked_ = false;
        if (NavAgent* a = agent_.get()) a->set_enabled(true);
    }
    if (Animator* anim = animator_.get()) anim->set_bool("dead", false);
    mode_ = Mode::Graze;
    has_goal_ = false;
    provoked_until_ = 0;
    if (Engine::exists()) next_decision_ = Engine::current().game_time();
}

void CreatureAI::damage(int amount, TargetKind by, GameObject* attacker, float ragdoll_force,
                        bool critical) {
    // There are no physical bodies to push yet; the carcass simply lies where it fell.
    (void)ragdoll_force;
    (void)attacker;
    if (is_dead() || amount <= 0) return;
    const int64_t taken = critical ? int64_t{amount} * 2 : int64_t{amount};
    health_ = static_cast<int>(std::max<int64_t>(0, int64_t{health_} - taken));
    if (Animator* anim = animator_.get()) anim->set_trigger("hit");
    if (health_ == 0) {
        die();
        return;
    }
    if (by == TargetKind::Player && Engine::exists()) {
        const double now = Engine::current().game_time();
        provoked_until_ = now + kProvokedTime;
        next_decision_ = now;  // react in this frame's update, not at the next tick
    }
}

void CreatureAI::die() {
    halt();
    if (NavAgent* a = agent_.get(); a != nullptr && a->enabled()) {
        a->set_enabled(false);
        agent_parked_ = true;
    }
    if (Animator* anim = animator_.get()) {
        anim->set_bool("dead", true);
        anim->set_float("speed", 0);
    }
    shown_speed_ = 0;
    on_death.raise();
}

void CreatureAI::halt() {
    has_goal_ = false;
    if (NavAgent* a = agent_on_mesh()) a->stop();
}

void CreatureAI::set_pace(float speed) {
    pace_ = speed;
}

bool CreatureAI::go_to(const glm::vec3& goal) {
    if (NavAgent* a = agent_on_mesh()) {
        has_goal_ = false;
        if (a->params.max_speed != pace_) a->set_speed(pace_);
        return a->set_destination(goal);
    }
    goal_ = goal;
    has_goal_ = true;
    return true;
}

void CreatureAI::decide(double now) {
    if (player_.get() == nullptr && player() == nullptr && now >= next_lookup_) {
        next_lookup_ = now + kLookupInterval;
        GameObject* found = Engine::current().find_object_with_tag("Player");
        tagged_player_ = found;
        controller_ = found != nullptr ? found->get_component<CharacterController>() : nullptr;
    }
    if (GameObject* p = player(); p != nullptr && controller_.get() == nullptr)
        controller_ = p->get_component<CharacterController>();
    if (agent_.get() == nullptr) agent_ = get_component<NavAgent>();
    if (animator_.get() == nullptr) animator_ = get_component<Animator>();

    GameObject* target = player();
    const CharacterController* controller = controller_.get();
    const bool threat = target != nullptr && (controller == nullptr || !controller->is_dead());
    const glm::vec3 here = transform().position();
    const glm::vec3 there = threat ? target->transform().position() : here;
    const float distance = ground_distance(here, there);
    const bool provoked = now < provoked_until_;

    if (threat && temper == CreatureTemper::Hostile && (distance <= sight_distance || provoked)) {
        mode_ = Mode::Chase;
        set_pace(run_speed);
        if (distance > attack_reach) go_to(there);
        return;
    }
    const float fright = sight_distance * 0.5f * (mode_ == Mode::Flee ? kCalmFactor : 1.0f);
    if (threat && temper == CreatureTemper::Prey && (distance < fright || provoked)) {
        mode_ = Mode::Flee;
        set_pace(run_speed);
        flee_from(there);
        return;
    }
    graze(now);
}

void CreatureAI::graze(double now) {
    if (mode_ != Mode::Graze) {
        // Caught its breath: stand a moment before grazing on.
        mode_ = Mode::Graze;
        halt();
        next_wander_ = now + Random::current().range(0.5f, 2.0f);
    }
    set_pace(walk_speed);
    if (now < next_wander_) return;
    next_wander_ = now + Random::current().range(kWanderMin, kWanderMax);
    for (int attempt = 0; attempt < 3; ++attempt) {
        const float angle = Random::current().range(0.0f, kTwoPi);
        const float radius = graze_radius * std::sqrt(Random::current().value());
        if (go_to(spawn_ + glm::vec3(std::cos(angle), 0, std::sin(angle)) * radius)) return;
    }
}

void CreatureAI::flee_from(const glm::vec3& threat) {
    const glm::vec3 here = transform().position();
    glm::vec3 away(here.x - threat.x, 0, here.z - threat.z);
    if (glm::length(away) < 1e-3f) {
        const float angle = Random::current().range(0.0f, kTwoPi);
        away = glm::vec3(std::cos(angle), 0, std::sin(angle));
    }
    away = glm::normalize(away);
    const float leg = std::max(kFleeLeg, sight_distance * 0.5f);
    // Straight away first; when that runs off the mesh (a shore, a cliff), veer.
    static constexpr float kVeers[] = {0, 0.785f, -0.785f, 1.571f, -1.571f, 2.356f, -2.356f};
    for (const float veer : kVeers) {
        const float c = std::cos(veer);
        const float s = std::sin(veer);
        const glm::vec3 dir(away.x * c - away.z * s, 0, away.x * s + away.z * c);
        if (go_to(here + dir * leg)) return;
    }
}

void CreatureAI::turn_towards(const glm::vec3& direction, float dt) {
    transform().turn_towards(direction, dt * kTurnRate);
}

float CreatureAI::walk_directly(float dt) {
    if (!has_goal_ || dt <= 0) return 0;
    glm::vec3 here = transform().position();
    const glm::vec3 to_goal(goal_.x - here.x, 0, goal_.z - here.z);
    const float left = glm::length(to_goal);
    const float stop_at = mode_ == Mode::Chase ? attack_reach * kReachMargin : kArriveDistance;
    if (left <= stop_at) {
        has_goal_ = false;
        return 0;
    }
    const float step = std::min(pace_ * dt, left - stop_at);
    const glm::vec3 direction = to_goal / left;
    here += direction * step;
    if (const Terrain* ground = Terrain::find()) here.y = ground->height_at(here.x, here.z);
    transform().set_position(here);
    turn_towards(direction, dt);
    return step / dt;
}

void CreatureAI::update() {
    if (is_dead()) return;
    // Grazing centres on where the creature was put: read it once the placer is done, and
    // again when something moves the creature farther in one frame than it can run.
    constexpr float kTeleport = 3.0f;  // [Units: m]
    const glm::vec3 position = transform().position();
    if (!spawn_known_ || glm::distance(position, last_position_) > kTeleport) {
        spawn_ = position;
        spawn_known_ = true;
        has_goal_ = false;
    }
    last_position_ = position;
    Engine& engine = Engine::current();
    const double now = engine.game_time();
    const float dt = engine.delta_time();
    if (now >= next_decision_) {
        next_decision_ = now + kDecisionInterval;
        decide(now);
    }

    NavAgent* agent = agent_on_mesh();
    if (mode_ == Mode::Chase) {
        GameObject* target = player();
        CharacterController* controller = controller_.get();
        if (target == nullptr || (controller != nullptr && controller->is_dead())) {
            next_decision_ = now;  // the quarry is gone: think again next frame
        } else {
            const glm::vec3 here = transform().position();
            const glm::vec3 there = target->transform().position();
            if (ground_distance(here, there) <= attack_reach) {
                if (has_goal_ || (agent != nullptr && agent->has_destination())) halt();
                turn_towards(there - here, dt);
                if (now >= next_strike_ && controller != nullptr) {
                    next_strike_ = now + attack_interval;
                    controller->damage(attack_damage);
                    if (Animator* anim = animator_.get()) anim->set_trigger("attack");
                }
            } else if (agent == nullptr) {
                // Walking directly costs no path: follow the quarry every frame.
                goal_ = there;
                has_goal_ = true;
            }
        }
    }

    float speed = 0;
    if (agent != nullptr) {
        const glm::vec3 v = agent->velocity();
        speed = std::sqrt(v.x * v.x + v.z * v.z);
    } else {
        speed = walk_directly(dt);
    }
    if (Animator* anim = animator_.get();
        anim != nullptr && std::abs(speed - shown_speed_) > 0.01f) {
        shown_speed_ = speed;
        anim->set_float("speed", speed);
    }
}

}  // namespace wp
