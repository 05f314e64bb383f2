// Loads numbered level scenes ("Level3") directly; bound to buttons that pass the number.
#pragma once

#include "platform/engine/component.h"

class LevelController : public wp::Component {
public:
    // Loads "Level" + levelIndex at once; a number without a scene loads nothing (the
    // engine writes an error line).
    void LoadLevel(int levelIndex);
};
