#include "platform/actors/character_controller.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/actors/animator.h"
#include "platform/actors/camera_path.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/static_ref.h"
#include "platform/engine/transform.h"
#include "platform/physics/terrain.h"
#include "platform/store/debug_log.h"

namespace wp {

namespace {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kDegToRad = kPi / 180.0f;
constexpr float kRadToDeg = 180.0f / kPi;
// Stick input below this length is noise from a resting thumb, not a wish to move.
constexpr float kMoveDeadZone = 1e-4f;

// Unit vector on the ground for a heading in degrees around Y (0 = +Z, 90 = +X); the same
// turn that glm::angleAxis(yaw, +Y) gives, so heading and object rotation agree.
glm::vec3 heading_vector(float yaw_degrees) {
    const float r = yaw_degrees * kDegToRad;
    return {std::sin(r), 0.0f, std::cos(r)};
}

// Heading in degrees of a direction's ground projection; `fallback` when it has none.
float heading_of(const glm::vec3& direction, float fallback) {
    if (std::abs(direction.x) < 1e-6f && std::abs(direction.z) < 1e-6f) return fallback;
    return std::atan2(direction.x, direction.z) * kRadToDeg;
}

// Signed smallest turn from `from` to `to`, in -180..180 degrees.
float delta_angle(float from, float to) {
    float d = std::fmod(to - from, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    if (d < -180.0f) d += 360.0f;
    return d;
}

bool finite(const glm::vec2& v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}

}  // namespace

// CharacterController ---------------------------------------------------------------------

void CharacterController::awake() {
    health_ = max_health;
}

void CharacterController::update() {
    const float dt = Engine::current().delta_time();
    Transform& t = transform();

    if (std::isfinite(input_.look_yaw)) {
        // fmod keeps headings inside one turn so long sessions do not lose precision.
        camera_yaw_ = std::fmod(camera_yaw_ + input_.look_yaw * dt, 360.0f);
    }

    Animator* animator = get_component<Animator>();
    if (dead_) {
        speed_ = 0.0f;
        if (animator != nullptr) {
            animator->set_float("speed", 0.0f);
            animator->set_bool("dead", true);
        }
        return;
    }

    glm::vec2 move = input_.move;
    if (!finite(move)) {
        log_error("CharacterController on " + name() + ": move input is not a number; ignored");
        move = glm::vec2(0.0f);
    }
    const float length = glm::length(move);
    if (length > 1.0f) move /= length;
    const float amount = std::min(length, 1.0f);

    glm::vec3 position = t.position();
    if (amount > kMoveDeadZone) {
        speed_ = (input_.sprint || sprint_switch_ ? sprint_speed : walk_speed) * amount;
        const glm::vec3 forward = heading_vector(camera_yaw_);
        const glm::vec3 right = heading_vector(camera_yaw_ + 90.0f);
        // |direction| == amount, so the speed above already carries the stick's length.
        const glm::vec3 direction = glm::normalize(right * move.x + forward * move.y);
        position += direction * speed_ * dt;

        const float current = heading_of(t.forward(), 0.0f);
        const float wanted = heading_of(direction, current);
        const float step = turn_speed * dt;
        const float turn = std::clamp(delta_angle(current, wanted), -step, step);
        t.set_rotation(glm::angleAxis((current + turn) * kDegToRad, glm::vec3(0, 1, 0)));
    } else {
        speed_ = 0.0f;
    }

    if (const Terrain* ground = Terrain::find())
        position.y = ground->height_at(position.x, position.z);
    t.set_position(position);

    if (animator != nullptr) {
        animator->set_float("speed", speed_);
        animator->set_bool("dead", false);
    }
}

void CharacterController::damage(float amount) {
    if (std::isnan(amount)) {
        log_error("CharacterController on " + name() + ": damage is not a number; ignored");
        return;
    }
    if (amount <= 0.0f || dead_) return;
    health_ = std::max(0.0f, health_ - amount);
    on_health_changed.raise();
    if (health_ > 0.0f) return;
    dead_ = true;
    speed_ = 0.0f;
    if (Animator* animator = get_component<Animator>()) animator->set_bool("dead", true);
    on_death.raise();
}

void CharacterController::add_health(float amount) {
    if (std::isnan(amount)) {
        log_error("CharacterController on " + name() + ": health to add is not a number; ignored");
        return;
    }
    // Taking health goes through damage() so that reaching 0 dies the same way.
    if (amount < 0.0f) {
        damage(-amount);
        return;
    }
    const float before = health_;
    health_ = std::min(health_ + amount, max_health);
    if (dead_ && health_ > 0.0f) {
        dead_ = false;
        if (Animator* animator = get_component<Animator>()) animator->set_bool("dead", false);
    }
    if (health_ != before) on_health_changed.raise();
}

// FollowCamera ----------------------------------------------------------------------------

namespace {

// Running cameras in the order they were enabled; the last is the main one.
std::vector<FollowCamera*>& running_cameras() {
    static std::vector<FollowCamera*> cameras;
    static const bool registered = [] {
        on_reset_statics([] { cameras.clear(); });
        return true;
    }();
    (void)registered;
    return cameras;
}

}  // namespace

void FollowCamera::set_target(GameObject* target) {
    target_ = Handle<GameObject>(target);
}

GameObject* FollowCamera::target() const {
    return target_.get();
}

FollowCamera* FollowCamera::find() {
    const auto& cameras = running_cameras();
    return cameras.empty() ? nullptr : cameras.back();
}

void FollowCamera::on_enable() {
    auto& cameras = running_cameras();
    std::erase(cameras, this);
    cameras.push_back(this);
}

void FollowCamera::on_disable() {
    std::erase(running_cameras(), this);
}

void FollowCamera::late_update() {
    // While a camera flight plays, the view camera flies it; following resumes after.
    if (const CameraPath* path = CameraPath::find(); path != nullptr) {
        const CameraPose flight = path->pose();
        transform().set_position(flight.position);
        transform().set_rotation(flight.rotation);
        return;
    }
    GameObject* target = target_.get();
    if (target == nullptr) return;
    const Transform& focus = target->transform();
    const glm::vec3 focus_position = focus.position();

    const auto* controller = target->get_component<CharacterController>();
    const float yaw =
        controller != nullptr ? controller->camera_yaw() : heading_of(focus.forward(), 0.0f);
    const glm::vec3 heading = heading_vector(yaw);

    Transform& t = transform();
    const glm::vec3 position = focus_position - heading * distance + glm::vec3(0.0f, height, 0.0f);
    t.set_position(position);

    const glm::vec3 look = focus_position + glm::vec3(0.0f, look_height, 0.0f) - position;
    if (glm::length(look) < 1e-5f) return;  // sitting on the target: no direction to face
    const glm::vec3 direction = glm::normalize(look);
    // Straight above the target the world's up is no use as a roll reference; the
    // heading keeps the top of the picture pointing where the target faces.
    const bool vertical = std::abs(direction.y) > 0.9999f;
    // The left-handed form maps +Z to the direction, the transform's forward axis.
    t.set_rotation(glm::quatLookAtLH(direction, vertical ? heading : glm::vec3(0, 1, 0)));
}

}  // namespace wp
