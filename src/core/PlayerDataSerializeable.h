// The player record: everything the save file holds. Plain data, owned by the store
// (PlayerDataController); other code changes its fields and then asks the store to Save().
#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>

#include "core/PlayerDefaultData.h"
#include "core/RecordList.h"

struct PlayerDataSerializeable {
    int32_t PlayerGold = 100;  // coin balance
    int32_t PlayerCash = 100;  // stored and written back only
    RecordList<PlayerDefaultData> PlayerList;  // index = character index everywhere
    int32_t CurrentSelectedPlayer = 0;  // the equipped character
    int32_t SelectedPlayer_temp = 0;  // last browsed in the selection menu
    int32_t CurrentMode = 1;  // stored and written back only
    bool isSoundOn = true;  // off: no sound effect plays (the mixer reads it every frame)
    bool isMusicOn = true;  // off: the music loop is stopped
    bool issoundwithMusic = true;  // stored and written back only
};

// The balance `gold` after a payment of `amount` coins. A save file may hold any balance:
// one near the largest int stops there rather than wrapping to a debt (and one near the
// smallest stays a debt).
inline int32_t GoldAfterPayment(int32_t gold, int32_t amount) {
    return static_cast<int32_t>(std::clamp<int64_t>(int64_t{gold} + amount,
                                                    std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}
