// AnimalRig: the low-poly animal drawn for a Quadruped visual — body, neck and head with a
// snout, ears, four legs and a tail as boxes — sized from the Visual's extents (width,
// height, length) and posed from the animation state: a walk or run cycle from the speed,
// and the motions (lunge, leap, bite, claw, graze, flee, flinch, fall, eat, drink) blended
// by their weights. Proportions follow the extents, so a tall deer, a low boar, a bulky
// bear and a small long-eared rabbit differ at a glance. Pure mathematics: no GL.
#pragma once

#include <map>
#include <string>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace wp {

struct AnimalPose {
    float speed = 0;  // over the ground [Units: m/s]
    float cycle = 0;  // stride phase [Units: radians], advanced by the caller from the speed
    float time = 0;  // seconds, for idle motion
    // Motion weights 0..1 by name ("lunge", "leap", "bite", "fall", ...).
    std::map<std::string, float, std::less<>> weights;
    float weight(const std::string& name) const {
        auto it = weights.find(name);
        return it == weights.end() ? 0.0f : it->second;
    }
};

struct RigPart {
    glm::mat4 model{1.0f};  // unit box to the object's space
    glm::vec4 color{1.0f};
};

// Stride length per cycle for an animal of this size. [Units: m per radian]
float stride_per_radian(glm::vec3 size);

// The parts in the object's space (feet on y = 0, facing +Z).
std::vector<RigPart> build_animal(glm::vec3 size, glm::vec4 color, glm::vec4 accent,
                                  const AnimalPose& pose);

}  // namespace wp
