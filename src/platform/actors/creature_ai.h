// CreatureAI: movement, combat and animation of a creature.
//
// Prey graze (wander slowly near where they were placed) and flee from the player when it
// comes close; hostile creatures (the bear, zombies, wave enemies) chase the player when it
// is within sight and strike it in reach, taking health from its CharacterController. They
// move over the navigation mesh through a NavAgent on the same object when one is there,
// else straight over the ground. Health is in whole points.
#pragma once

#include <string>

#include "platform/engine/component.h"
#include "platform/engine/event.h"
#include "platform/engine/handle.h"

namespace wp {

class Animator;

enum class CreatureTemper { Prey, Hostile };
// Who deals a blow, as the damage operation takes it.
enum class TargetKind { Player, Creature, Other };

class CreatureAI : public Component {
public:
    std::string display_name = "Creature";
    int starting_health = 100;
    CreatureTemper temper = CreatureTemper::Prey;
    float walk_speed = 1.5f;     // grazing [Units: m/s]
    float run_speed = 6.0f;      // fleeing or chasing [Units: m/s]
    float sight_distance = 25;   // hostile: chase within this; prey: flee within half of it [Units: m]
    float attack_reach = 2.0f;   // [Units: m]
    float attack_damage = 10;    // health points per strike on the player
    float attack_interval = 1.5f;  // [Units: s]
    float graze_radius = 8;      // [Units: m]

    // Raised once when health reaches 0. Templates wire the game's death handlers here.
    Event<> on_death;

    int health() const { return health_; }
    bool is_dead() const { return health_ <= 0; }
    // Takes `amount` health points. `attacker` may be null; `ragdoll_force` pushes a dying
    // body; a critical hit doubles the damage.
    void damage(int amount, TargetKind by, GameObject* attacker, float ragdoll_force, bool critical);
    // Restores full health (pooled creatures coming back out).
    void revive();
    // The object it hunts or flees; by default the first active object tagged "Player".
    void set_player(GameObject* player);

    void on_enable() override;
    void update() override;

private:
    GameObject* player() const;

    Handle<GameObject> player_;
    int health_ = 0;
    double next_strike_ = 0;
    double next_wander_ = 0;
};

}  // namespace wp
