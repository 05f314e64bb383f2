// The object pool: every creature copy the level needs is made when the scene starts and
// handed out by pool index, so play itself creates and destroys nothing.
//
// Each entry is a ring: a hand-out takes the copy under the cursor and moves the cursor on,
// so asking for more copies than exist takes the oldest one again, even if it is in use.
#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <vector>

#include "missions/MultiDimensionalPool.h"
#include "platform/engine/component.h"
#include "platform/engine/static_ref.h"

class ObjectPool : public wp::Component {
public:
    static wp::StaticRef<ObjectPool> instance;

    // The entries; the position in this list is the pool index.
    std::vector<MultiDimensionalPool> objRegistry;
    // The pool's own object: parent of every idle copy.
    wp::Handle<wp::GameObject> myTransform;

    void awake() override;
    void start() override;

    // Activates the copy under the cursor of entry `objRegIndex` at the given place, moves
    // the cursor on, and returns the copy (still a child of the pool).
    wp::GameObject* SpawnPooledObj(int objRegIndex, const glm::vec3& spawnPosition,
                                   const glm::quat& spawnRotation);
    // Puts `obj` back under the pool, inactive; with `Removeondeath` it also leaves the entry
    // for good. Returns the copy, or nullptr when it is not in the entry.
    wp::GameObject* RecyclePooledObj(int objRegIndex, wp::GameObject* obj, bool Removeondeath);

private:
    void ReSpawn(int objRegIndex);
    MultiDimensionalPool& Entry(int objRegIndex);
};
