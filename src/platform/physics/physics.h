// Physics queries against every running collider (the collision world, on Bullet).
//
// Layer masks select colliders by their object's layer: bit N is layer N. Queries hit
// triggers too, as the game's probes look for trigger volumes. Raycasts also hit the ground
// (running Terrain components, by their object's layer); sphere casts and overlaps report
// colliders only. Every query sees colliders where their objects are at the moment of the
// call, so objects moved in update() are found where they went.
//
// Static functions over PhysicsWorld::current(): there is no Physics object to reach.
#pragma once

#include <cstdint>
#include <span>

#include <glm/vec3.hpp>

namespace wp {

class Collider;
class Terrain;

inline constexpr uint32_t kAllLayers = 0xFFFFFFFFu;

struct RaycastHit {
    // The collider hit; nullptr when the ray hit the ground (then `terrain` is set).
    Collider* collider = nullptr;
    Terrain* terrain = nullptr;
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    float distance =
        0;  // [Units: m] from the query's origin; 0 for shapes overlapping at the start
};

class Physics {
public:
    // The first collider (or ground) along the ray within `max_distance`; a ray that starts
    // inside a shape does not hit that shape. False for a zero direction. [Units: m]
    static bool raycast(const glm::vec3& origin, const glm::vec3& direction, float max_distance,
                        RaycastHit* hit = nullptr, uint32_t layer_mask = kAllLayers);
    // Sweeps a sphere of `radius` from `origin` along `direction` over `max_distance` and
    // writes the colliders it touches (those overlapping at the start with distance 0) into
    // `results`, nearest first, at most results.size() of them. Returns how many it wrote.
    // Start overlaps come first (distance 0, normal against the sweep, point on the other
    // shape), then swept hits by distance; ties go to the collider that started running
    // first. [Units: m]
    static int sphere_cast_non_alloc(const glm::vec3& origin, float radius,
                                     const glm::vec3& direction, float max_distance,
                                     std::span<RaycastHit> results,
                                     uint32_t layer_mask = kAllLayers);
    // Colliders overlapping or touching a sphere, at most results.size(), in the order they
    // started running. Returns how many it wrote.
    static int overlap_sphere(const glm::vec3& center, float radius, std::span<Collider*> results,
                              uint32_t layer_mask = kAllLayers);
};

}  // namespace wp
