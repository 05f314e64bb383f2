// Small level geometry for navigation tests: level squares and boxes as triangles.
#pragma once

#include <cmath>
#include <vector>

#include <glm/vec3.hpp>

struct NavGeometry {
    std::vector<glm::vec3> vertices;
    std::vector<int> indices;

    // A level square from (x0, z0) to (x1, z1) at height y, wound to face up.
    NavGeometry& square(float x0, float z0, float x1, float z1, float y = 0) {
        quad({x0, y, z0}, {x0, y, z1}, {x1, y, z1}, {x1, y, z0});
        return *this;
    }
    // A closed box between two corners.
    NavGeometry& box(const glm::vec3& lo, const glm::vec3& hi) {
        const glm::vec3 c[8] = {{lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {hi.x, lo.y, hi.z},
                                {lo.x, lo.y, hi.z}, {lo.x, hi.y, lo.z}, {hi.x, hi.y, lo.z},
                                {hi.x, hi.y, hi.z}, {lo.x, hi.y, hi.z}};
        quad(c[4], c[7], c[6], c[5]);  // top
        quad(c[0], c[1], c[2], c[3]);  // bottom
        quad(c[0], c[4], c[5], c[1]);
        quad(c[1], c[5], c[6], c[2]);
        quad(c[2], c[6], c[7], c[3]);
        quad(c[3], c[7], c[4], c[0]);
        return *this;
    }
    void quad(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d) {
        const int base = static_cast<int>(vertices.size());
        vertices.insert(vertices.end(), {a, b, c, d});
        indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
};

// Distance over the ground, ignoring height. [Units: m]
inline float ground_distance(const glm::vec3& a, const glm::vec3& b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}
