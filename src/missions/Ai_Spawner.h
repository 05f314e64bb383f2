// A spawn zone: when the player's probe touches its volume it takes a batch of creatures of
// one kind from the object pool and places them at its spots, one every 1.1 s; once the
// player has gone farther than Invisibledistance it gives the batch back and arms itself.
#pragma once

#include <vector>

#include "core/SpawnZone.h"
#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/engine/routine.h"
#include "platform/physics/collider.h"

class Ai_Spawner : public wp::Component, public SpawnZone {
public:
    // Values are pool indices of the object pool.
    enum class AnimalTypes {
        Bear = 0,
        Cattle,
        Deer,
        Goat,
        Ibex,
        Rat,
        WildBoar,
        WildRabbit,
        Random
    };
    static constexpr int KindCount = 8;

    // Spawn spots; entry 0 is never used.
    std::vector<wp::Handle<wp::GameObject>> AiSpawnpoint;
    AnimalTypes Animal = AnimalTypes::Bear;
    int Min_itemSpawn = 1;
    int Max_itemSpawn = 2;  // excluded
    float Invisibledistance = 60;  // [Units: m]
    float T_Radius = 10;  // scatter radius of the navigation checkers below [Units: m]
    // The current batch, in spawn order.
    std::vector<wp::Handle<wp::GameObject>> Ai;

    void awake() override;
    // Activates the zone (the probe calls it for every zone it touches).
    void Spawnobj() override;

    // Size and pool index of the current batch (for tests and the debug panel).
    int batch_size() const { return maxitenspawn; }
    int batch_pool_index() const { return Poolindex; }

private:
    wp::Routine SpawnRoutine();
    wp::Routine DistanceWatch();

    wp::Handle<wp::Collider> collider;
    int maxitenspawn = 0;
    int Poolindex = 0;
    const wp::WaitAwaiter waitforspawn = wp::wait_seconds(0.1);
    const wp::WaitAwaiter waitforDistance = wp::wait_seconds(2);
};
