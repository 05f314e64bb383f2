/*
 * Hands out prebuilt copies by entry index and takes them back. Copies exist only once start has
 * filled the entries through ReSpawn, so hand-outs have to wait for it. SpawnPooledObj and
 * RecyclePooledObj share each entry's pooledObjs list and nextActive cursor, and whatever changes
 * the list must leave the cursor on a valid index. A bad index throws.
 */
#include "missions/ObjectPool.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "platform/engine/engine.h"

wp::StaticRef<ObjectPool> ObjectPool::instance;

void ObjectPool::awake() {
    instance = this;
}

void ObjectPool::start() {
    myTransform = game_object();
    for (int i = 0; i < static_cast<int>(objRegistry.size()); ++i) ReSpawn(i);
}

MultiDimensionalPool& ObjectPool::Entry(int objRegIndex) {
    if (objRegIndex < 0 || objRegIndex >= static_cast<int>(objRegistry.size()))
        throw std::out_of_range("the pool has no entry " + std::to_string(objRegIndex));
    return objRegistry[static_cast<size_t>(objRegIndex)];
}

// Appends at the end, so copies already in the ring keep their index and nextActive stays valid
// when an entry grows during play.
void ObjectPool::ReSpawn(int objRegIndex) {
    MultiDimensionalPool& entry = Entry(objRegIndex);
    if (!entry.templateObject) return;
    wp::Engine& engine = wp::Engine::current();
    wp::GameObject* pool = game_object();
    for (int n = 0; n < entry.poolSize; ++n) {
        wp::GameObject* copy = engine.instantiate(
            entry.templateObject, pool->transform().position(), pool->transform().rotation());
        copy->set_active(false);
        entry.pooledObjs.emplace_back(copy);
        copy->set_parent(pool, true);
    }
}

wp::GameObject* ObjectPool::SpawnPooledObj(int objRegIndex, const glm::vec3& spawnPosition,
                                           const glm::quat& spawnRotation) {
    MultiDimensionalPool& entry = Entry(objRegIndex);
    if (entry.pooledObjs.empty())
        throw std::out_of_range("pool entry " + std::to_string(objRegIndex) + " has no copies");
    wp::GameObject* item = entry.pooledObjs[static_cast<size_t>(entry.nextActive)].get();
    if (item == nullptr)
        throw wp::MissingReference("pool entry " + std::to_string(objRegIndex) + " lost a copy");
    item->set_active(true);
    item->transform().set_position(spawnPosition);
    item->transform().set_rotation(spawnRotation);
    const int count = static_cast<int>(entry.pooledObjs.size());
    entry.nextActive = entry.nextActive == count - 1 ? 0 : entry.nextActive + 1;
    // Runs after the cursor has moved: from the last of 4 copies it has already wrapped to 0, so
    // the added ones come up only after another round.
    if (entry.RemoveOndeath && entry.poolSize <= 4) ReSpawn(objRegIndex);
    return item;
}

wp::GameObject* ObjectPool::RecyclePooledObj(int objRegIndex, wp::GameObject* obj,
                                             bool Removeondeath) {
    MultiDimensionalPool& entry = Entry(objRegIndex);
    // A null obj matches nothing, although a handle whose object is gone yields null too.
    auto it = std::find_if(entry.pooledObjs.begin(), entry.pooledObjs.end(),
                           [obj](const auto& h) { return h.get() == obj && obj != nullptr; });
    if (it == entry.pooledObjs.end()) return nullptr;
    wp::GameObject* item = it->get();
    item->set_parent(game_object(), true);
    item->set_active(false);
    if (Removeondeath) {
        // With 4 copies and the cursor at 3, removing index 1 gives cursor 2, the same copy as
        // before; removing index 3 leaves 3 copies, so the cursor goes to 0.
        const int removed = static_cast<int>(it - entry.pooledObjs.begin());
        entry.pooledObjs.erase(it);
        // Keep the cursor on the copy it pointed at, and inside the shorter list.
        if (removed < entry.nextActive) --entry.nextActive;
        if (entry.nextActive >= static_cast<int>(entry.pooledObjs.size())) entry.nextActive = 0;
    }
    return item;
}
