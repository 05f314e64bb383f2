// Collider: a box, sphere or capsule on an object, for trigger contacts and queries.
//
// A collider takes part while it is running (enabled, on an active object). Its shape is
// placed at the object's world position and rotation plus `center` (scaled by the object's
// scale). Pairs in which at least one collider is a trigger report on_trigger_enter, _stay
// and _exit to the running components of both objects, in the collision step of every
// fixed step. Solid pairs report nothing (movement is the controllers' business).
//
// Trigger bookkeeping:
//   - shapes count as in contact when they touch or overlap (contact distance <= 0);
//   - colliders on the same object, or on an object and one of its descendants, never pair
//     (a creature's own bite trigger does not report its own body);
//   - enter comes on the first collision step of a contact, stay on every later step while
//     it lasts, exit on the first step without it;
//   - when a collider stops running while its object lives on (the collider disabled or
//     destroyed alone, the object deactivated), open contacts exit at once, from its
//     on_disable: the other object hears it with the stopped collider, still whole, as
//     `other`; the components of a deactivated object hear nothing. Inside the collision
//     step such exits queue behind the calls of that step, so every enter a component heard
//     comes before its exit;
//   - when its object is destroyed (Engine::destroy, a scene change), the exits come at the
//     start of the next collision step to the components still running. `other` is then a
//     destroyed collider: game_object() is nullptr and tag() empty. This keeps handlers from
//     running in the middle of a teardown; a collider that a hook of the teardown stops (an
//     on_destroy switching off a neighbour) waits the same way, whole as `other`;
//   - contact is exact for every pair of shapes but a box with a capsule, which goes through
//     the collision library's convex test (its boxes have corners rounded by 4 cm);
//   - a step reports the exits of destroyed objects first, then the exits of its pairs,
//     then their enters and stays (so an object that moved straight from one volume into
//     another leaves the old one first); pairs go in order of when their colliders started
//     running (earlier first), and each call reaches the earlier collider's object first.
#pragma once

#include <cstdint>

#include <glm/vec3.hpp>

#include "platform/engine/component.h"

namespace wp {

enum class ColliderShape { Box, Sphere, Capsule };

class Collider : public Component {
public:
    ColliderShape shape = ColliderShape::Box;
    // Box: full extents along the object's axes. [Units: m]
    glm::vec3 size{1.0f};
    // Local offset of the shape's centre from the object's origin. [Units: m]
    glm::vec3 center{0.0f};
    // Sphere and capsule radius; capsule height is the whole length along Y. [Units: m]
    float radius = 0.5f;
    float height = 2.0f;
    bool is_trigger = false;

    // Convenience set-ups.
    static void make_box(Collider& c, glm::vec3 size, glm::vec3 center = {}, bool trigger = false);
    static void make_sphere(Collider& c, float radius, glm::vec3 center = {}, bool trigger = false);
    static void make_capsule(Collider& c, float radius, float height, glm::vec3 center = {},
                             bool trigger = false);
    // Sizes a box to the object's visual bounds (its Visual and those of its children);
    // a unit box when it has none.
    void fit_box_to_bounds();

    // The object's tag, for trigger handlers (empty once the collider is destroyed).
    const std::string& tag() const;
    bool compare_tag(std::string_view t) const { return tag() == t; }

    // Registers with the physics world (queries see the collider at once; trigger contacts
    // start at the next collision step) and leaves it, reporting exits of open contacts.
    void on_enable() override;
    void on_disable() override;

    // Internal: the physics world's handle for this collider. -1 when not registered.
    int32_t world_id = -1;
};

}  // namespace wp
