// A zombie zone: keeps three zombies coming around the player, replaces each one that
// dies until the kill quota is reached, then clears the zone and remembers it.
#pragma once

#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/engine/scene.h"
#include "platform/engine/static_ref.h"

class AnimalManager : public wp::Component {
public:
    static wp::StaticRef<AnimalManager> instance;

    bool animalzoneActive = true;
    std::vector<wp::ObjectTemplate> animalPrefab;  // one drawn at random per zombie
    int maxanimal = 20;  // kill quota
    float minSpawnRadius = 5;  // [Units: m]
    float maxSpawnRadius = 15;  // [Units: m]
    float SpawnZombieStarttime = 0;  // [Units: s]
    std::string zoneName;  // settings key set to 1 when cleared
    wp::Handle<wp::GameObject> currentzone;  // the zone's content
    wp::Handle<wp::GameObject> spawnPoint;
    std::vector<wp::Handle<wp::GameObject>> enemies;
    // Shown 5 s after the zone is cleared, when set.
    wp::Handle<wp::GameObject> completePanel;

    void awake() override;
    void start() override;
    void ActivateZombies();
    // Bound to each zombie's death notification.
    void OnanimalDeath();
    void ShowCompletePanel();

    int spawned() const { return animalSpawned; }
    int killed() const { return animalDead; }

private:
    void SpawnZombie();
    void ClearZone();

    wp::Handle<wp::GameObject> player;
    int animalSpawned = 0;
    int animalDead = 0;
};
