// Transform: where an object is. Local position, rotation and scale relative to the parent;
// world values are derived through the parent chain.
#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace wp {

class GameObject;

class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(&owner) {}

    GameObject& game_object() const { return *owner_; }

    // World space.
    glm::vec3 position() const;
    void set_position(const glm::vec3& world);
    glm::quat rotation() const;
    void set_rotation(const glm::quat& world);
    // Unit vectors of the object's axes in world space (+Z forward, +X right, +Y up).
    glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }
    glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }
    glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }
    // Turns the object the fraction `t` (0..1) of the way from its rotation to facing along
    // the level part of `direction` (upright, +Z along it). A direction with no level part
    // (under a millimetre) leaves it. The blend is a normalised linear one (no trigonometry):
    // t = 1 faces the direction exactly, and a part step lands between the two headings,
    // though not at exactly the fraction t of the angle.
    void turn_towards(const glm::vec3& direction, float t);
    // Maps a point from this object's space to world space.
    glm::vec3 transform_point(const glm::vec3& local) const;

    // Relative to the parent.
    const glm::vec3& local_position() const { return local_position_; }
    void set_local_position(const glm::vec3& p) { local_position_ = p; }
    const glm::quat& local_rotation() const { return local_rotation_; }
    void set_local_rotation(const glm::quat& r) { local_rotation_ = r; }
    const glm::vec3& local_scale() const { return local_scale_; }
    void set_local_scale(const glm::vec3& s) { local_scale_ = s; }
    // Product of the scales along the parent chain.
    glm::vec3 lossy_scale() const;

private:
    const Transform* parent() const;

    GameObject* owner_;
    glm::vec3 local_position_{0.0f};
    glm::quat local_rotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 local_scale_{1.0f};
};

}  // namespace wp
