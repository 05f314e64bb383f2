// Game-wide flags that every scene agrees on. Static fields only; they live for the run.
#pragma once

#include <string>

class MConstant {
public:
    enum class GAME_MODES { LEVEL_MODE = 0 };

    // The play scene that the main menu loads when a level starts.
    static std::string Env_1;
    // The app's store page, opened by the main menu's rate-us action.
    static std::string RATE_US;
    static GAME_MODES CurrentGameMode;
};
