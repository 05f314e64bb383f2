// Light: a light source of the scene. The renderer lights the world with the first running
// directional light, shining along its object's forward axis (+Z) in `color` × `intensity`.
#pragma once

#include <glm/vec4.hpp>

#include "platform/engine/component.h"

namespace wp {

class Light : public Component {
public:
    enum class Type { Directional, Point, Spot };

    Type type = Type::Directional;
    glm::vec4 color{1.0f, 1.0f, 1.0f, 1.0f};  // RGBA 0..1
    float intensity = 1.0f;  // [Limit: >= 0]
};

}  // namespace wp
