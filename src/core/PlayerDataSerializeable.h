// The player record: everything the save file holds. Plain data, owned by the store
// (PlayerDataController); other code changes its fields and then asks the store to Save().
#pragma once

#include <cstdint>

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
