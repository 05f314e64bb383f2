/*
 * Sets up collider shapes and ties a collider's running state to its registration with the physics
 * world. The set-up functions only write fields and do not notify the world. Enabling creates the
 * world if needed, while disabling only looks for one, so a teardown does not bring it back.
 */
#include "platform/physics/collider.h"

#include <algorithm>
#include <limits>
#include <string>

#include <glm/common.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/engine/game_object.h"
#include "platform/engine/visual.h"
#include "platform/physics/physics_world.h"

namespace wp {

// Fields of the other shapes keep their old values, here and in the two functions below.
void Collider::make_box(Collider& c, glm::vec3 size, glm::vec3 center, bool trigger) {
    c.shape = ColliderShape::Box;
    c.size = size;
    c.center = center;
    c.is_trigger = trigger;
}

void Collider::make_sphere(Collider& c, float radius, glm::vec3 center, bool trigger) {
    c.shape = ColliderShape::Sphere;
    c.radius = radius;
    c.center = center;
    c.is_trigger = trigger;
}

void Collider::make_capsule(Collider& c, float radius, float height, glm::vec3 center,
                            bool trigger) {
    c.shape = ColliderShape::Capsule;
    c.radius = radius;
    c.height = height;
    c.center = center;
    c.is_trigger = trigger;
}

void Collider::fit_box_to_bounds() {
    shape = ColliderShape::Box;
    GameObject* object = game_object();
    if (object == nullptr) return;
    // Every Visual of the tree, inactive ones too: bounds describe the build, and a part
    // switched off at set-up time still belongs to the creature's size.
    const std::vector<Visual*> visuals = object->get_components_in_children<Visual>(true);
    constexpr float kInf = std::numeric_limits<float>::infinity();
    glm::vec3 low(kInf);
    glm::vec3 high(-kInf);
    for (const Visual* v : visuals) {
        // The absolute value keeps a mirrored Visual, one with a negative size, from giving
        // negative half extents.
        const glm::vec3 half = glm::abs(v->size) * 0.5f;
        for (int corner = 0; corner < 8; ++corner) {
            glm::vec3 p = v->offset + glm::vec3((corner & 1) ? half.x : -half.x,
                                                (corner & 2) ? half.y : -half.y,
                                                (corner & 4) ? half.z : -half.z);
            // Up the chain into this object's space.
            for (const GameObject* o = v->game_object(); o != nullptr && o != object;
                 o = o->parent()) {
                // Scale, then rotation, then position, one parent at a time. The walk stops before
                // this object, so its own scale is left out and gets applied when the shape is
                // placed. With half 1, scale 2 and position 3 on x, the corners land at 1 and 5:
                // size 4, centre 3.
                const Transform& t = o->transform();
                p = t.local_position() + t.local_rotation() * (t.local_scale() * p);
            }
            low = glm::min(low, p);
            high = glm::max(high, p);
        }
    }
    // Without a Visual the limits are still infinite and must not reach `size`.
    if (visuals.empty()) {
        size = glm::vec3(1.0f);
        center = glm::vec3(0.0f);
        return;
    }
    size = high - low;
    center = (high + low) * 0.5f;
}

const std::string& Collider::tag() const {
    // Static because the function returns a reference, which must outlive the call.
    static const std::string kNone;
    return game_object() != nullptr ? game_object()->tag() : kNone;
}

void Collider::on_enable() {
    PhysicsWorld::current().add(*this);
}

void Collider::on_disable() {
    if (PhysicsWorld* world = PhysicsWorld::find()) world->remove(*this);
}

}  // namespace wp
