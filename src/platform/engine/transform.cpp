/*
 * Derives world position, rotation and scale from local values by recursing up the parent chain;
 * nothing is cached, so a parent's change shows at the next read. The setters work backwards,
 * taking the parent's world values out of the requested one and storing only a local value.
 */
#include "platform/engine/transform.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "platform/engine/game_object.h"

namespace wp {

const Transform* Transform::parent() const {
    const GameObject* p = owner_->parent();
    return p != nullptr ? &p->transform() : nullptr;
}

glm::vec3 Transform::lossy_scale() const {
    const Transform* p = parent();
    return p != nullptr ? p->lossy_scale() * local_scale_ : local_scale_;
}

glm::vec3 Transform::transform_point(const glm::vec3& local) const {
    return position() + rotation() * (lossy_scale() * local);
}

glm::vec3 Transform::position() const {
    const Transform* p = parent();
    return p != nullptr ? p->transform_point(local_position_) : local_position_;
}

void Transform::set_position(const glm::vec3& world) {
    const Transform* p = parent();
    if (p == nullptr) {
        local_position_ = world;
        return;
    }
    const glm::vec3 scale = p->lossy_scale();
    const glm::vec3 offset = glm::inverse(p->rotation()) * (world - p->position());
    // An axis on which the parent's scale is 0 cannot be divided out and gets local 0. Example:
    // under an unrotated parent at x = 10 with scale 2, world x = 16 gives (16 - 10) / 2 = 3.
    local_position_ =
        glm::vec3(scale.x != 0 ? offset.x / scale.x : 0, scale.y != 0 ? offset.y / scale.y : 0,
                  scale.z != 0 ? offset.z / scale.z : 0);
}

glm::quat Transform::rotation() const {
    const Transform* p = parent();
    return p != nullptr ? p->rotation() * local_rotation_ : local_rotation_;
}

void Transform::set_rotation(const glm::quat& world) {
    const Transform* p = parent();
    local_rotation_ = p != nullptr ? glm::inverse(p->rotation()) * world : world;
}

void Transform::turn_towards(const glm::vec3& direction, float t) {
    const float level = std::sqrt(direction.x * direction.x + direction.z * direction.z);
    // Written as a negation so that a NaN length also returns here.
    if (!(level >= 1e-3f)) return;
    // The upright rotation by yaw a, with cos a = z / level and sin a = x / level, from the
    // half-angle formulas.
    const float cos_yaw = direction.z / level;
    // max() keeps a rounding error from putting a negative number under the root. Example:
    // direction (1, 0, 0) gives cos_yaw 0, so both halves are about 0.707, a yaw of 90 degrees.
    const float half_cos = std::sqrt(std::max(0.0f, (1 + cos_yaw) * 0.5f));
    const float half_sin =
        std::copysign(std::sqrt(std::max(0.0f, (1 - cos_yaw) * 0.5f)), direction.x);
    glm::quat facing(half_cos, 0, half_sin, 0);
    const glm::quat from = rotation();
    if (glm::dot(from, facing) < 0) facing = -facing;  // the short way round
    const float k = std::clamp(t, 0.0f, 1.0f);
    set_rotation(glm::normalize(from * (1 - k) + facing * k));
}

}  // namespace wp
