// What the autoplay bot sees of the world in a level, and no more than a player sees: what
// is on screen (inside the view's frustum, within sight distance and not behind the
// ground), what the minimap draws within its range (creatures as dots coloured by kind or
// grey when dead, ponds, the outlines of spawn zones), and what it remembers of where food,
// carcasses and ponds were. A creature's kind (a boar looks nothing like a rabbit) tells
// whether it fights; a carcass tells that it died. No creature's intent, no wave list, and
// nothing out of sight reaches the hunter.
#pragma once

#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/engine/handle.h"
#include "platform/ui/view_pose.h"

namespace wp {
class Engine;
class GameObject;
class UiScreen;
}  // namespace wp

enum class SightKind { Hostile, Prey, Carcass, Food, Water };

struct Sighting {
    SightKind kind = SightKind::Prey;
    wp::Handle<wp::GameObject> object;
    glm::vec3 position{0.0f};  // where it was last seen
    glm::vec2 half_extent{0.0f};  // a pond's half size over the ground [Units: m]
    bool in_sight = false;  // seen at the last look; else remembered
    bool in_zone = false;  // inside a spawn zone's outline on the minimap
};

class AutoplaySight {
public:
    // Things further than this from the camera are too small to make out. [Units: m]
    static constexpr float kSightDistance = 80.0f;
    // A fresh look this often; in between the eyes follow what they saw. [Units: s]
    static constexpr double kLookEvery = 0.25;

    // Forgets everything (a new level or a retry).
    void reset();
    // Looks around, every frame. `game_time` [Units: s]
    void look(const wp::Engine& engine, const wp::UiScreen& screen, double game_time);

    // The nearest thing of `kind` in sight or remembered, within `within` metres over the
    // ground of `from`; `outside_zones` skips creatures inside a spawn zone's outline.
    const Sighting* nearest(SightKind kind, glm::vec3 from, float within = 1e9f,
                            bool outside_zones = false) const;
    // Where `thing` is now: a creature in sight is followed with the eyes between looks.
    glm::vec3 where(const Sighting& thing) const;
    // `at` clamped inside the ground the minimap shows, `margin` metres from its edge.
    glm::vec3 on_ground(glm::vec3 at, float margin) const;
    const std::vector<Sighting>& things() const { return things_; }
    // Distances are over the ground, as on the minimap. [Units: m]
    static float ground_distance(glm::vec3 a, glm::vec3 b);

private:
    struct Outline {
        glm::vec2 min, max;
    };

    bool on_screen(glm::vec3 at) const;
    bool behind_ground(glm::vec3 at) const;
    // The minimap draws `at` (a pond: any of its rectangle within `half`).
    bool on_map(glm::vec3 at, glm::vec2 half = {0.0f, 0.0f}) const;
    bool in_zone(glm::vec3 at) const;
    void see(SightKind kind, wp::GameObject& object, glm::vec3 at, glm::vec2 half = {0.0f, 0.0f});
    void read_minimap(const wp::Engine& engine);

    std::vector<Sighting> things_;
    double next_look_ = 0;
    wp::ViewPose view_;
    float aspect_ = 16.0f / 9.0f;
    // The minimap, when it is shown: its centre and half width over the ground.
    bool map_shown_ = false;
    glm::vec2 map_centre_{0.0f};
    float map_range_ = 0;
    std::vector<Outline> zones_;
};
