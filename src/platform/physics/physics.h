// Physics queries against every running collider (the collision world, on Bullet).
//
// Layer masks select colliders by their object's layer: bit N is layer N. Queries hit
// triggers too, as the game's probes look for trigger volumes.
#pragma once

#include <cstdint>
#include <span>

#include <glm/vec3.hpp>

namespace wp {

class Collider;

inline constexpr uint32_t kAllLayers = 0xFFFFFFFFu;

struct RaycastHit {
    Collider* collider = nullptr;
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    float distance = 0;  // [Units: m] from the query's origin; 0 for shapes overlapping at the start
};

class Physics {
public:
    // The first collider along the ray within `max_distance`. [Units: m]
    static bool raycast(const glm::vec3& origin, const glm::vec3& direction, float max_distance,
                        RaycastHit* hit = nullptr, uint32_t layer_mask = kAllLayers);
    // Sweeps a sphere of `radius` from `origin` along `direction` over `max_distance` and
    // writes the colliders it touches (those overlapping at the start with distance 0) into
    // `results`, nearest first, at most results.size() of them. Returns how many it wrote.
    static int sphere_cast_non_alloc(const glm::vec3& origin, float radius, const glm::vec3& direction,
                                     float max_distance, std::span<RaycastHit> results,
                                     uint32_t layer_mask = kAllLayers);
    // Colliders overlapping a sphere, at most results.size(). Returns how many it wrote.
    static int overlap_sphere(const glm::vec3& center, float radius, std::span<Collider*> results,
                              uint32_t layer_mask = kAllLayers);
};

}  // namespace wp
