/*
 * Runs a zone through one cycle: Spawnobj switches the collider off and fixes the batch's size and
 * kind, SpawnRoutine fills Ai slot by slot, and DistanceWatch returns the creatures and switches
 * the collider on again. Each stage starts the next, so distance is not checked until the whole
 * batch has been placed. Poolindex must hold its value for the full cycle, because creatures go
 * back under the index they were taken with.
 */
#include "missions/Ai_Spawner.h"

#include <glm/geometric.hpp>
#include <string>

#include "gameplay/PlayerManager.h"
#include "missions/AIManger.h"
#include "missions/ObjectPool.h"
#include "platform/engine/random.h"
#include "platform/store/debug_log.h"

void Ai_Spawner::awake() {
    collider = get_component<wp::Collider>();
}

void Ai_Spawner::Spawnobj() {
    collider->set_enabled(false);  // the probe cannot wake the zone again while a batch is out
    // The upper bound is excluded, so the defaults 1 and 2 give a batch of one.
    maxitenspawn = wp::Random::current().range(Min_itemSpawn, Max_itemSpawn);
    Ai.assign(static_cast<size_t>(std::max(maxitenspawn, 0)), nullptr);
    Poolindex = Animal == AnimalTypes::Random ? wp::Random::current().range(0, KindCount)
                                              : static_cast<int>(Animal);
    start_routine(SpawnRoutine());
}

wp::Routine Ai_Spawner::SpawnRoutine() {
    for (int i = 0; i < maxitenspawn; ++i) {
        // With four entries k is 1, 2 or 3; draws are independent, so two creatures can get the
        // same spot.
        const int k = wp::Random::current().range(1, static_cast<int>(AiSpawnpoint.size()));
        const glm::vec3 spot = AiSpawnpoint.at(static_cast<size_t>(k))->transform().position();
        wp::GameObject* obj =
            ObjectPool::instance->SpawnPooledObj(Poolindex, spot, glm::quat(1, 0, 0, 0));
        if (auto* manager = obj->get_component<AIManger>()) {
            manager->isLevel_Ai = false;
            manager->poolindex = Poolindex;
        }
        obj->set_parent(nullptr, true);
        co_await wp::wait_seconds(0.5);
        co_await wp::wait_seconds(0.5);
        Ai[static_cast<size_t>(i)] = obj;
        co_await waitforspawn;
    }
    start_routine(DistanceWatch());
}

wp::Routine Ai_Spawner::DistanceWatch() {
    for (;;) {
        const glm::vec3 player = PlayerManager::Instance->CurrentPlayer->transform().position();
        // Measured from the zone rather than from the creatures; a player at exactly
        // Invisibledistance still counts as near.
        if (glm::distance(transform().position(), player) <= Invisibledistance) {
            co_await waitforDistance;
            continue;
        }
        for (size_t index = 0; index < Ai.size(); ++index) {
            wp::GameObject* creature = Ai[index].get();
            if (creature == nullptr) continue;
            const AIManger* manager = creature->get_component<AIManger>();
            if (manager != nullptr && manager->dead) continue;
            wp::log("poolindex" + std::to_string(Poolindex) + " Ai" + std::to_string(index));
            ObjectPool::instance->RecyclePooledObj(Poolindex, creature, false);
        }
        collider->set_enabled(true);
        co_return;
    }
}
