// Terrain: the level's ground as a height field over a rectangle centred on the object.
// The navigation mesh is built from it (and from obstacle colliders); characters and
// creatures stand on height_at(). The rectangle is axis-aligned: the object's rotation and
// scale do not apply. While running, the ground is also a shape in the physics world (on
// the object's layer) so that raycasts hit it; within a cell, height_at() (bilinear) and
// the triangles differ by a few centimetres on rolling hills.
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
    // Samples per side. [Limit: 2..2049; values outside are clamped with an error line]
    int resolution = 65;
    // Height of the highest hills above the object's Y. [Units: m] [Limit: >= 0]
    float relief = 4;
    // Seed of the rolling hills; the same seed gives the same ground.
    uint32_t seed = 1;

    // Builds the height samples from the fields above (called by awake; call again after
    // changing them). Heights run from 0 to `relief` above the object's Y.
    void generate();
    // Ground height at world x, z (clamped to the rectangle's edge); the object's Y before
    // the first generate(). [Units: m]
    float height_at(float x, float z) const;
    // Appends the ground as triangles in world space, for the navigation mesh: two per cell,
    // counter-clockwise seen from above (their normals point up, +Y). Indices refer to
    // `vertices` as passed in, so obstacles and ground can share the vectors.
    void triangles(std::vector<glm::vec3>& vertices, std::vector<int>& indices) const;
    // The most recently enabled running terrain, or nullptr.
    static Terrain* find();

    void awake() override;
    // Joins and leaves the physics world (and the list behind find()).
    void on_enable() override;
    void on_disable() override;

    // Samples per side of the current heights (0 before generate()).
    int sample_count() const { return samples_; }
    // The heights generated last, row by row along X then Z, relative to the object's Y.
    const std::vector<float>& heights() const { return heights_; }
    // Extents the current heights were generated for. [Units: m]
    float generated_size_x() const { return generated_size_x_; }
    float generated_size_z() const { return generated_size_z_; }

    // Internal: the physics world's handle for this terrain. -1 when not registered.
    int32_t world_id = -1;

private:
    std::vector<float> heights_;
    int samples_ = 0;
    float generated_size_x_ = 0;
    float generated_size_z_ = 0;
};

}  // namespace wp
