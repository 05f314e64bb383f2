// One character's persisted entry in the player record.
#pragma once

#include <cstdint>

struct PlayerDefaultData {
    int32_t ID = 0;  // copied from the authoring entry; nothing reads it
    int32_t UnlockPrice = 0;  // price in coins
    float Health = 0;  // stats on a 0-100 scale (selection bars fill value / 100)
    float Damage = 0;
    float Thirst = 0;
    float Hunger = 0;
    bool isLocked = false;  // true until bought or won

    bool operator==(const PlayerDefaultData&) const = default;
};
