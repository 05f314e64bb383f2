/*
 * Forwards each static query to the running engine's PhysicsWorld, which checks the arguments and
 * moves the bodies on the masked layers to their objects before it searches.
 */
#include "platform/physics/physics.h"

#include "platform/engine/engine.h"
#include "platform/physics/physics_world.h"
#include "platform/store/debug_log.h"

namespace wp {
namespace {

// Queries need the engine that owns the world; without one they find nothing.
PhysicsWorld* world_for(const char* query) {
    if (!Engine::exists()) {
        log_error(std::string("Physics::") + query + " was called with no engine running");
        return nullptr;
    }
    // current() may go through Engine::current() to find the world, so the engine check has to
    // come first.
    return &PhysicsWorld::current();
}

}  // namespace

bool Physics::raycast(const glm::vec3& origin, const glm::vec3& direction, float max_distance,
                      RaycastHit* hit, uint32_t layer_mask) {
    PhysicsWorld* world = world_for("raycast");
    // With no engine, `*hit` keeps its old contents, as it does on a miss.
    return world != nullptr && world->raycast(origin, direction, max_distance, hit, layer_mask);
}

int Physics::sphere_cast_non_alloc(const glm::vec3& origin, float radius,
                                   const glm::vec3& direction, float max_distance,
                                   std::span<RaycastHit> results, uint32_t layer_mask) {
    PhysicsWorld* world = world_for("sphere_cast_non_alloc");
    // Entries past the returned count are left unwritten: with 5 colliders met and room for 3, the
    // nearest 3 are written and 3 is returned.
    return world != nullptr
               ? world->sphere_cast(origin, radius, direction, max_distance, results, layer_mask)
               : 0;
}

int Physics::overlap_sphere(const glm::vec3& center, float radius, std::span<Collider*> results,
                            uint32_t layer_mask) {
    PhysicsWorld* world = world_for("overlap_sphere");
    // When `results` is too small, the colliders that joined last are dropped, not the farthest.
    return world != nullptr ? world->overlap_sphere(center, radius, results, layer_mask) : 0;
}

}  // namespace wp
