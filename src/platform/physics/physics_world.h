// PhysicsWorld: the engine's collision world (private to src/platform/physics).
//
// One per engine, reached as PhysicsWorld::current() (created on first use) or
// PhysicsWorld::find() (nullptr when there is none). It keeps a Bullet
// collision world (detection only, no dynamics) with one collision object per running
// Collider and Terrain, runs the collision step after each fixed step's fixed_update(), and
// answers the queries of Physics. Colliders join in on_enable and leave in on_disable.
#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include <glm/vec3.hpp>

namespace wp {

class Collider;
class Terrain;
struct RaycastHit;

class PhysicsWorld {
public:
    // Registers the collision step with the current engine (AfterFixedUpdate).
    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // The current engine's world, created on first use.
    static PhysicsWorld& current();
    // The current engine's world if there is an engine and the world exists, else nullptr.
    static PhysicsWorld* find();

    // Adds a running collider (sets its world_id). Adding a registered one does nothing.
    void add(Collider& collider);
    // Removes it and reports the exits of its open trigger contacts (see collider.h).
    void remove(Collider& collider);
    // Adds a running terrain's ground shape (a copy of its current heights).
    void add(Terrain& terrain);
    void remove(Terrain& terrain);
    // Replaces a registered terrain's ground shape after it generated new heights.
    void refresh(Terrain& terrain);
    // The most recently added terrain still registered, or nullptr.
    Terrain* active_terrain() const;

    // The collision step: moves every shape to its object, finds the trigger contacts and
    // calls enter / stay / exit.
    void step();

    // Queries (see physics.h). Each first moves the shapes on the layers it looks at to
    // their objects.
    bool raycast(const glm::vec3& origin, const glm::vec3& direction, float max_distance,
                 RaycastHit* hit, uint32_t layer_mask);
    int sphere_cast(const glm::vec3& origin, float radius, const glm::vec3& direction,
                    float max_distance, std::span<RaycastHit> results, uint32_t layer_mask);
    int overlap_sphere(const glm::vec3& center, float radius, std::span<Collider*> results,
                       uint32_t layer_mask);

    // Registered collision objects (colliders and terrains).
    int body_count() const;
    // Trigger contacts open after the last collision step.
    int contact_count() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace wp
