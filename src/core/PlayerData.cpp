#include "core/PlayerData.h"

std::vector<DataContainerPlayer> PlayerData::GameCharacters() {
    // name, ID, price, health, damage, thirst, hunger, locked
    return {
        {"Grey Wolf", 0, 0, 60, 40, 50, 50, false},
        {"Timber Wolf", 1, 300, 70, 55, 55, 60, true},
        {"Arctic Wolf", 2, 600, 75, 65, 70, 65, true},
        {"Brown Bear", 3, 1000, 90, 75, 60, 80, true},
        {"Black Bear", 4, 1500, 100, 90, 75, 90, true},
    };
}
