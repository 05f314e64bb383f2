// CreatureAI: movement, combat and animation of a creature.
//
// Prey graze (wander slowly near where they were placed) and flee from the player when it
// comes close; hostile creatures (the bear, zombies, wave enemies) chase the player when it
// is within sight and strike it in reach, taking health from its CharacterController. They
// move over the navigation mesh through a NavAgent on the same object when one is there,
// else straight over the ground. Health is in whole points.
//
// Decisions (whom to flee or chase, where to graze) are taken four times a second, spread
// over the creatures; in between a creature only walks and checks its reach. Distances to
// the player are measured over the ground (X and Z). A creature that dies halts and its
// NavAgent is switched off (a carcass is no obstacle to the crowd); revive() or enabling
// it again after its death switches the agent back on.
//
// With an Animator on the object it sets the float "speed" (over the ground, m/s), the
// bool "dead", and the triggers "attack" (each strike) and "hit" (each blow taken).
#pragma once

#include <cstdint>
#include <string>

#include <glm/vec3.hpp>

#include "platform/engine/component.h"
#include "platform/engine/event.h"
#include "platform/engine/handle.h"

namespace wp {

class Animator;
class CharacterController;
class NavAgent;

enum class CreatureTemper { Prey, Hostile };
// Who deals a blow, as the damage operation takes it.
enum class TargetKind { Player, Creature, Other };

class CreatureAI : public Component {
public:
    std::string display_name = "Creature";
    int starting_health = 100;
    CreatureTemper temper = CreatureTemper::Prey;
    float walk_speed = 1.5f;  // grazing [Units: m/s]
    float run_speed = 6.0f;  // fleeing or chasing [Units: m/s]
    // Hostile: chase within this; prey: flee within half of it. [Units: m]
    float sight_distance = 25;
    float attack_reach = 2.0f;  // [Units: m]
    float attack_damage = 10;  // health points per strike on the player
    float attack_interval = 1.5f;  // [Units: s]
    // Grazing keeps within this of where the creature was enabled. [Units: m]
    float graze_radius = 8;

    // Raised once when health reaches 0. Templates wire the game's death handlers here.
    Event<> on_death;

    int health() const { return health_; }
    bool is_dead() const { return health_ <= 0; }
    // Takes `amount` health points. `attacker` may be null; `ragdoll_force` pushes a dying
    // body; a critical hit doubles the damage. Blows on a dead creature, and blows of 0 or
    // less, do nothing. A blow by the player makes prey flee and hostiles chase for a while,
    // however far the player is.
    void damage(int amount, TargetKind by, GameObject* attacker, float ragdoll_force,
                bool critical);
    // Restores full health (pooled creatures coming back out); a dead creature gets up.
    void revive();
    // The object it hunts or flees; by default the first active object tagged "Player".
    void set_player(GameObject* player);

    void on_enable() override;
    void update() override;

private:
    enum class Mode : uint8_t { Graze, Flee, Chase };

    GameObject* player() const;
    // Re-targets: looks at the player and picks where to go next.
    void decide(double now);
    void graze(double now);
    void flee_from(const glm::vec3& threat);
    // Sends the creature towards `goal`, through the NavAgent when it is on the mesh.
    bool go_to(const glm::vec3& goal);
    void halt();
    void set_pace(float speed);
    // Moves straight towards goal_ (no NavAgent on the mesh); returns the speed reached.
    float walk_directly(float dt);
    void turn_towards(const glm::vec3& direction, float dt);
    NavAgent* agent_on_mesh() const;
    void die();

    Handle<GameObject> player_;
    Handle<GameObject> tagged_player_;  // found by tag, looked up again only when gone
    Handle<CharacterController> controller_;
    Handle<NavAgent> agent_;
    Handle<Animator> animator_;
    glm::vec3 spawn_{0.0f};
    // Whether spawn_ holds where the creature was placed. A pool enables its copy before it
    // moves it, so the place is read at the first update, and again after a teleport.
    bool spawn_known_ = false;
    glm::vec3 last_position_{0.0f};
    glm::vec3 goal_{0.0f};
    Mode mode_ = Mode::Graze;
    int health_ = 0;
    float pace_ = 0;  // speed asked of the legs [Units: m/s]
    float shown_speed_ = -1;  // last "speed" given to the animator
    bool has_goal_ = false;  // walking directly towards goal_
    bool enabled_once_ = false;
    bool agent_parked_ = false;  // switched off by the death
    double next_strike_ = 0;
    double next_wander_ = 0;
    double next_decision_ = 0;
    double next_lookup_ = 0;
    double provoked_until_ = 0;
};

}  // namespace wp
