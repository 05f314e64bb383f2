// The designer's authoring data for the player record: the starting balance and the
// characters in slot order (the slot is the character index everywhere).
#pragma once

#include <vector>

#include "core/DataContainerPlayer.h"
#include "platform/engine/component.h"

class PlayerData : public wp::Component {
public:
    int PlayerGold = 100;
    std::vector<DataContainerPlayer> PlayerList;

    // The game's characters. Slot 0 is free; the others cost a few wins each (a win pays
    // 100 coins, 200 with the rewarded double).
    static std::vector<DataContainerPlayer> GameCharacters();
};
