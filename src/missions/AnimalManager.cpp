/*
 * Keeps zombies coming until the quota is killed: a timer set in start creates the first three,
 * then each reported death either brings a replacement or ends the zone. animalSpawned limits
 * creation and animalDead decides the end; ClearZone sets both back to zero.
 */
#include "missions/AnimalManager.h"

#include "gameplay/PlayerManager.h"
#include "platform/engine/engine.h"
#include "platform/engine/random.h"
#include "platform/nav/nav_mesh.h"
#include "platform/store/debug_log.h"
#include "platform/store/prefs.h"

wp::StaticRef<AnimalManager> AnimalManager::instance;

void AnimalManager::awake() {
    instance = this;
}

void AnimalManager::start() {
    player = PlayerManager::Instance->CurrentPlayer.get();
    invoke("ActivateZombies", SpawnZombieStarttime, [this] { ActivateZombies(); });
}

void AnimalManager::ActivateZombies() {
    for (int i = 0; i < 3; ++i) SpawnZombie();
}

void AnimalManager::SpawnZombie() {
    // Counts zombies ever created, not those alive. With a quota of 20 and a point found each
    // time, the first three plus replacements for deaths 1 to 17 make 20; deaths 18 and 19 add
    // none and the 20th clears the zone.
    if (animalSpawned >= maxanimal) return;
    wp::Random& rng = wp::Random::current();
    const float r = rng.range(minSpawnRadius, maxSpawnRadius);
    const glm::vec3 sample = player->transform().position() + rng.inside_unit_sphere() * r;
    // r is both the scatter radius and the search distance, so with r = 15 the point can lie up to
    // 30 m from the player.
    const auto point = wp::NavMesh::current().sample_position(sample, r);
    if (!point) return;  // this zombie is simply not created
    const int m = rng.range(0, static_cast<int>(animalPrefab.size()));
    wp::Engine::current()
        .instantiate(animalPrefab.at(static_cast<size_t>(m)), *point)
        ->set_active(true);
    animalSpawned += 1;
}

void AnimalManager::OnanimalDeath() {
    animalDead += 1;
    wp::log_error("Zombie Killed " + std::to_string(animalDead));
    wp::log_error("maxZombies " + std::to_string(maxanimal));
    if (animalDead < maxanimal) {
        SpawnZombie();
        return;
    }
    wp::log_error("Maximum zombies killed. No more spawning.");
    animalzoneActive = false;
    ClearZone();
    invoke("ShowCompletePanel", 5.0, [this] { ShowCompletePanel(); });
}

void AnimalManager::ClearZone() {
    currentzone->set_active(false);
    animalSpawned = 0;
    animalDead = 0;
    wp::Prefs::set_int(zoneName, 1);
    wp::Prefs::save();
    wp::log("Zone cleared of zombies.");
}

void AnimalManager::ShowCompletePanel() {
    if (wp::GameObject* panel = completePanel.get()) panel->set_active(true);
}
