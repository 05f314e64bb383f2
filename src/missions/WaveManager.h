// The level's fight: a fixed sequence of enemy waves. Each wave is announced with a typed
// countdown, its enemies are placed (at a designer-placed spawn point or at random points
// of the navigation mesh around the player), the HUD shows the wave number and the enemies
// left, a pass once a second looks for enemies that are gone, and a cleared wave starts the
// next one after that wave's pause. Clearing the last wave opens the level-win panel.
//
// Wave enemies are made from their templates and destroyed once gone (inactive in the
// hierarchy, which the creature's own death handling brings about); they never come from
// the object pool.
//
// Timeline of one wave: the countdown takes 5 s ("Wave Incoming in 3" typed over 1 s, "2"
// over 2 s, "1" over 2 s); then placement, immediate or retried every 0.1 s; `currentWave`
// moves on as soon as the last enemy of the wave is placed, so while a wave is fought it
// already names the next one.
#pragma once

#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/engine/routine.h"
#include "platform/engine/scene.h"
#include "platform/engine/static_ref.h"

class WaveManager : public wp::Component {
public:
    // One wave, as the level designer sets it. A wave needs customSpawnPoint or nearPlayer:
    // with neither, its enemies are never placed and the wave is never cleared.
    struct wave {
        std::vector<wp::ObjectTemplate> enemies;  // placed in this order
        // Place at spawnPoint, or without one at random points around the player.
        bool customSpawnPoint = false;
        // Place at random points around the player (when customSpawnPoint is off).
        bool nearPlayer = false;
        wp::Handle<wp::GameObject> spawnPoint;  // position and rotation of the placement
        // Pause before this wave once the one before it is cleared; unused for the first
        // wave. [Units: s]
        float waitBeforeNextWave = 0;
        float rangeAroundPlayer = 10;  // radius of random placement [Units: m]
    };

    // A deferred enemy is retried this many times, 0.1 s apart, before it is placed at the
    // navigation-mesh point nearest to the player, or given up.
    static constexpr int kMaxPlacementTries = 50;

    static wp::StaticRef<WaveManager> instance;

    std::vector<wave> waves;  // in order; at least one when the component is enabled
    int currentWave = 0;  // the wave being deployed (the next one while a wave is fought)
    int enemiesRemaining = 0;  // placed and not yet found gone
    std::vector<wp::Handle<wp::GameObject>> enemies;  // placed, still watched

    void awake() override;
    // Enabling deploys the wave currentWave names, whatever the routines are doing.
    void on_enable() override;

    // Announces the wave currentWave, then places it.
    void deployWave();
    // A navigation-mesh point within 1 m of a random point of the sphere of `range` around
    // `center`. False (result at the origin) when there is none. [Units: m]
    bool RandomPoint(const glm::vec3& center, float range, glm::vec3& result);

private:
    // Step `step` of the countdown; after the last, Deploy().
    void Announce(size_t step);
    // Placement, once the countdown has ended.
    void Deploy();
    void Place(const wp::ObjectTemplate& enemy, const glm::vec3& position,
               const glm::quat& rotation);
    // Counts one more enemy of a wave of `wave_size` placed (Count) or given up (GiveUp).
    // Once every enemy of the wave is one or the other, Settle starts the check passes and
    // moves currentWave on.
    void Count(size_t wave_size);
    void GiveUp(size_t wave_size);
    void Settle(size_t wave_size);
    // The status line: the wave fought (counted from 1) and its enemies still standing.
    void ShowStatus();
    void ShowStatus(int wave_number, int remaining);
    glm::vec3 PlayerPosition() const;

    // Retries placing enemy `val` of the wave every 0.1 s.
    wp::Routine checkPoint(int val);
    // One check pass, a second after it starts.
    wp::Routine checkDeath();

    const wp::WaitAwaiter wait = wp::wait_seconds(1);
    // Enemies of the wave being placed that could not be placed at all; they count as
    // gone at once, so the wave can still be cleared.
    int givenUp = 0;
};
