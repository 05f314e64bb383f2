// The third-person character controller: moves the character over the ground from an input
// (keyboard, on-screen stick, tests and bots all feed the same CharacterInput), keeps its
// health and tells of its death. Adding health to a dead character brings it back.
// The open scene's follow camera is reached as FollowCamera::find() (nullptr when none runs).
#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/engine/component.h"
#include "platform/engine/event.h"
#include "platform/engine/handle.h"

namespace wp {

// One frame's wish of the player. Movement is relative to the camera's heading.
struct CharacterInput {
    glm::vec2 move{0.0f};  // x: right, y: forward; length up to 1
    bool sprint = false;
    float look_yaw = 0;  // degrees per second to turn the camera (and so the heading)
};

class CharacterController : public Component {
public:
    float walk_speed = 4.0f;  // [Units: m/s]
    float sprint_speed = 8.0f;  // [Units: m/s]
    float turn_speed = 540.0f;  // [Units: degrees/s]
    float max_health = 100.0f;

    // Raised once when health reaches 0.
    Event<> on_death;
    // Raised after every change of health (before on_death when the change kills).
    Event<> on_health_changed;

    // The input for the coming frames (it stays until replaced).
    void set_input(const CharacterInput& input) { input_ = input; }
    const CharacterInput& input() const { return input_; }
    // A sprint that stays switched on whatever the input says (a HUD button that cannot be
    // held): the character sprints while either asks for it.
    void set_sprint_switch(bool on) { sprint_switch_ = on; }
    bool sprint_switch() const { return sprint_switch_; }
    // Heading of the camera in degrees around Y (0 = +Z); movement is relative to it.
    float camera_yaw() const { return camera_yaw_; }
    void set_camera_yaw(float degrees) { camera_yaw_ = degrees; }

    float health() const { return health_; }
    // Adds health (clamped to max_health); on a dead character this revives it.
    void add_health(float amount);
    // Takes health; at 0 the character dies (once) and stops moving.
    void damage(float amount);
    bool is_dead() const { return dead_; }
    // Ground speed of the last frame. [Units: m/s]
    float speed() const { return speed_; }

    void awake() override;
    void update() override;

private:
    CharacterInput input_;
    float camera_yaw_ = 0;
    float health_ = 0;
    float speed_ = 0;
    bool dead_ = false;
    bool sprint_switch_ = false;
};

// FollowCamera: keeps a camera behind and above its target, turned to the target's heading.
// While a CameraPath plays, the camera takes the path's pose instead (camera_path.h).
class FollowCamera : public Component {
public:
    float distance = 6.0f;  // [Units: m]
    float height = 3.0f;  // [Units: m]
    // The camera aims this far above the target's feet, so the centre of the picture looks
    // past the character at what lies ahead of it rather than at the ground it stands on.
    float look_height = 1.2f;  // [Units: m]

    void set_target(GameObject* target);
    GameObject* target() const;
    // The follow camera of the open scene (the last one enabled), or nullptr.
    static FollowCamera* find();

    void on_enable() override;
    void on_disable() override;
    void late_update() override;

private:
    Handle<GameObject> target_;
};

}  // namespace wp
