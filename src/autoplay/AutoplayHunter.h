// The autoplay bot in a level: what a careful player does with the character. It fights
// the nearest hostile it sees while the HUD counts enemies left (and any hostile that comes
// close), eats a carcass or food when hurt and nothing threatens it, drinks at the nearest
// pond it knows before the thirst bar runs out, and hunts prey for a meal when there is
// none. It reads the HUD (bars, rings, the wave status, which buttons are shown), sees the
// world through AutoplaySight (the screen and the minimap), searches when it sees nothing
// worth doing, and acts only through AutoplayHands.
#pragma once

#include <glm/vec3.hpp>

#include "autoplay/AutoplaySight.h"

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
    // A hostile nearer than this is upon the character, whether it fights or not.
    static constexpr float kSafe = 8.0f;  // [Units: m]
    // Prey further than this is not worth the chase. [Units: m]
    static constexpr float kHuntRange = 60.0f;
    // One leg of the search walk; each second leg is one longer. [Units: m]
    static constexpr float kSearchLeg = 24.0f;

    // Forgets the last level (a new level or a retry).
    void reset();
    // One frame of play. `game_time` is the engine's game time. [Units: s]
    void frame(const wp::Engine& engine, const AutoplayEyes& eyes, AutoplayHands& hands,
               double game_time);

private:
    enum class Need { Fight, Eat, Drink };

    // The creature to fight: a hostile upon the character, else while enemies are left the
    // nearest hostile in sight (one outside the spawn zones first). `upon` is set when one
    // is within kSafe.
    const Sighting* foe(glm::vec3 me, bool enemies_left, bool& upon) const;
    // Walks towards `at`, stopping `stop` metres short; the distance over the ground.
    float approach(glm::vec3 at, float stop, AutoplayHands& hands, bool sprint = false);
    // Runs at `target` and bites or claws once it is in reach and in front.
    void strike(glm::vec3 target, const AutoplayEyes& eyes, AutoplayHands& hands);
    // Nothing worth doing in sight: looks all round, then walks a widening square spiral,
    // looking round again at each corner.
    void search(AutoplayHands& hands);
    // Pushing the stick without getting anywhere for a while: jump and turn away.
    bool unstick(AutoplayHands& hands, double game_time);
    // A ring that filled since the last frame: eating or drinking is running.
    static bool filling(float now, float& before);

    AutoplaySight sight_;
    const wp::GameObject* character_ = nullptr;
    float camera_yaw_ = 0;
    Need need_ = Need::Fight;
    bool bite_next_ = true;
    bool pushing_ = false;  // the stick was pushed this frame
    glm::vec3 stuck_from_{0.0f};
    double stuck_since_ = -1;
    double unstick_until_ = -1;
    double next_eat_press_ = 0;
    float eat_ring_ = 0;
    float drink_ring_ = 0;
    bool eating_ = false;
    bool drinking_ = false;

    // The search: where it began, the legs walked, and how much of the look round is left.
    bool searching_ = false;
    bool searched_ = false;  // in the last frame
    glm::vec3 search_from_{0.0f};
    int search_leg_ = 0;
    float look_round_left_ = 0;  // [Units: deg]
};
