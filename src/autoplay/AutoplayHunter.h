// The autoplay bot in a level: what a careful player does with the character. It fights
// the nearest hostile (every wave enemy, and any zone creature that comes close), eats a
// carcass or food when hurt and nothing threatens it, drinks at the nearest water before
// the thirst bar runs out, and hunts prey for a meal when there is none. It reads the HUD's
// bars and the world around the character, and acts only through AutoplayHands.
#pragma once

#include <vector>

#include <glm/vec3.hpp>

#include "platform/engine/handle.h"

namespace wp {
class Engine;
class GameObject;
}  // namespace wp
class AutoplayEyes;
class AutoplayHands;

class AutoplayHunter {
public:
    // Hurt below this share of full health, with no hostile near, the bot goes to eat.
    static constexpr float kHungry = 0.6f;
    // Thirst below this share (1 = not thirsty), with no hostile near, it goes to drink.
    static constexpr float kThirsty = 0.35f;
    // A zone creature nearer than this is upon the character, whether it fights or not.
    static constexpr float kSafe = 8.0f;  // [Units: m]
    // Prey further than this is not worth the chase. [Units: m]
    static constexpr float kHuntRange = 60.0f;

    // Forgets the last level (a new level or a retry).
    void reset();
    // One frame of play. `game_time` is the engine's game time. [Units: s]
    void frame(const wp::Engine& engine, const AutoplayEyes& eyes, AutoplayHands& hands,
               double game_time);

private:
    enum class Need { Fight, Eat, Drink };

    // The nearest living wave enemy, or hostile zone creature within kSafe.
    wp::GameObject* nearest_hostile(glm::vec3 me, float& distance);
    wp::GameObject* nearest_meal(const wp::Engine& engine, glm::vec3 me) const;
    wp::GameObject* nearest_prey(glm::vec3 me) const;
    wp::GameObject* nearest_water(const wp::Engine& engine, glm::vec3 me) const;
    // Walks towards `at`, stopping `stop` metres short; the distance over the ground.
    float approach(glm::vec3 at, float stop, AutoplayHands& hands, bool sprint = false);
    // Runs at `target` and bites or claws once it is in reach and in front.
    void strike(const wp::GameObject& target, const AutoplayEyes& eyes, AutoplayHands& hands);
    // Pushing the stick without getting anywhere for a while: jump and turn away.
    bool unstick(AutoplayHands& hands, double game_time);

    const wp::GameObject* character_ = nullptr;
    float camera_yaw_ = 0;
    Need need_ = Need::Fight;
    bool bite_next_ = true;
    bool pushing_ = false;  // the stick was pushed this frame
    std::vector<wp::Handle<wp::GameObject>> creatures_;  // looked up four times a second
    double next_look_ = 0;
    glm::vec3 stuck_from_{0.0f};
    double stuck_since_ = -1;
    double unstick_until_ = -1;
    double next_eat_press_ = 0;
};
