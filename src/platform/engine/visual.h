// Visual: what a player sees of an object — a shape, its size and colours, and which
// animation parameters move it. Every visible object carries one, so the renderer can draw
// any scene without knowing the game's classes. It sits in the engine layer because the
// services below the actors read it too (physics sizes colliders from an object's build).
// With a material set, the renderer draws the shape with that material (its shader and
// properties; the material's "_Color", when it has one, in place of `color`), so a Visual
// is also the object's renderer.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/engine/component.h"

namespace wp {

class Material;

enum class VisualShape { Box, Sphere, Capsule, Plane, Terrain, Quadruped, Billboard };

// How an animation parameter shows: a trigger plays a short motion, a bool holds a pose,
// a layer weight blends the layer's motion in.
struct VisualMotion {
    enum class Kind { Trigger, Bool, LayerWeight } kind = Kind::Trigger;
    std::string parameter;  // trigger or bool name; for LayerWeight the layer number as text
    std::string motion;  // "lunge", "leap", "bite", "graze", "flee", "fall", ...
};

class Visual : public Component {
public:
    VisualShape shape = VisualShape::Box;
    glm::vec3 size{1.0f};  // [Units: m] extents of the shape
    glm::vec3 offset{0.0f};  // local offset from the object's origin
    glm::vec4 color{0.6f, 0.6f, 0.6f, 1.0f};  // main colour, RGBA 0..1
    glm::vec4 accent{0.3f, 0.3f, 0.3f, 1.0f};  // second colour (markings, head)
    std::vector<VisualMotion> motions;  // read from the object's Animator
    bool cast_shadow = true;
    // None: drawn plainly in `color`. Shared with every object that draws with it.
    std::shared_ptr<Material> material;
};

}  // namespace wp
