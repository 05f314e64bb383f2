#include "platform/engine/transform.h"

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

}  // namespace wp
