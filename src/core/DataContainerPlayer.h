// One character of the designer's authoring list. Never saved itself: the store copies it
// into the player record when the record is built or the list has grown.
#pragma once

#include <string>

struct DataContainerPlayer {
    std::string name;  // the name character selection shows
    int ID = 0;
    int UnlockPrice = 0;
    float Health = 0;
    float Damage = 0;
    float Thirst = 0;
    float Hunger = 0;
    bool isLocked = false;
};
