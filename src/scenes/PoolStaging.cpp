/*
 * Walks the scene's object pool kind by kind and asks it for as many creatures as each kind has
 * copies, placing each on the terrain at a random point. The creatures are detached from their
 * parent and returned as handles. Both the pool and the terrain must exist before the call,
 * otherwise the list comes back empty.
 */
#include "scenes/PoolStaging.h"

#include <glm/gtc/quaternion.hpp>

#include "missions/ObjectPool.h"
#include "platform/engine/game_object.h"
#include "platform/engine/random.h"
#include "platform/physics/terrain.h"

namespace PoolStaging {

std::vector<wp::Handle<wp::GameObject>> HandOutEveryCopy(glm::vec3 centre, float half_side) {
    std::vector<wp::Handle<wp::GameObject>> creatures;
    const wp::Terrain* ground = wp::Terrain::find();
    if (!ObjectPool::instance || ground == nullptr) return creatures;
    wp::Random& rng = wp::Random::current();
    ObjectPool& pool = *ObjectPool::instance;
    for (size_t kind = 0; kind < pool.objRegistry.size(); ++kind) {
        const size_t copies = pool.objRegistry[kind].pooledObjs.size();
        for (size_t i = 0; i < copies; ++i) {
            // With a centre x of 5 and a half-side of 10, x falls between -5 and 15. Both draws
            // come before the spawn, so a copy the pool refuses still advances the shared random
            // sequence.
            const float x = centre.x + rng.range(-half_side, half_side);
            const float z = centre.z + rng.range(-half_side, half_side);
            const glm::vec3 at(x, ground->height_at(x, z), z);
            wp::GameObject* creature =
                pool.SpawnPooledObj(static_cast<int>(kind), at, glm::quat(1, 0, 0, 0));
            if (creature == nullptr) continue;
            creature->set_parent(nullptr, true);
            creatures.emplace_back(creature);
        }
    }
    return creatures;
}

}  // namespace PoolStaging
