// The start-up scene's hand-over: 12 s of game time after it first runs, it loads the
// next scene through the scene loader. The wait gives the ad services and the remote
// configuration their time at app start, so it holds even when everything is ready sooner.
#pragma once

#include <string>

#include "platform/engine/component.h"

class MaxStarter : public wp::Component {
public:
    // The scene that follows the start-up scene (the game's start-up scene sets "MainMenu").
    std::string nextSceneName = "AdsTesting";

    static constexpr double HandOverDelay = 12.0;  // [Units: s of game time]

    void start() override;
    void LoadNextScene();
};
