// A spawn zone as the player's probe reaches it: the probe (play) wakes every zone its sweep
// touches, and the zones themselves (the missions' spawners, above play) do the spawning.
#pragma once

class SpawnZone {
public:
    virtual ~SpawnZone() = default;
    // Activates the zone.
    virtual void Spawnobj() = 0;
};
