// Terrain: the level's ground as a height field over a rectangle centred on the object.
// The navigation mesh is built from it (and from obstacle colliders); characters and
// creatures stand on height_at().
#pragma once

#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/engine/component.h"

namespace wp {

class Terrain : public Component {
public:
    // Extent along X and Z. [Units: m] [Limit: > 0]
    float size_x = 200;
    float size_z = 200;
    // Samples per side. [Limit: >= 2]
    int resolution = 65;
    // Height of the highest hills above the object's Y. [Units: m] [Limit: >= 0]
    float relief = 4;
    // Seed of the rolling hills; the same seed gives the same ground.
    uint32_t seed = 1;

    // Builds the height samples from the fields above (called by awake; call again after
    // changing them).
    void generate();
    // Ground height at world x, z (clamped to the rectangle's edge). [Units: m]
    float height_at(float x, float z) const;
    // The ground as triangles in world space, for the navigation mesh.
    void triangles(std::vector<glm::vec3>& vertices, std::vector<int>& indices) const;
    // The terrain of the open scene (the first running one), or nullptr.
    static Terrain* active();

    void awake() override;

private:
    std::vector<float> heights_;
};

}  // namespace wp
