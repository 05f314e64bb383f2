// The win panel's buttons: the next level and a replay of this one. Progress lives in the
// stored settings: "CurrentLevsls" (the level to play) and "CompleteLevels" (the highest
// playable level), both 0 when absent.
#pragma once

#include "platform/engine/component.h"

class LevelComplete : public wp::Component {
public:
    // After winning the newest playable level ("CurrentLevsls" equals "CompleteLevels") both
    // go up by one, with the line "CompleteLevels1" and the new value; after winning an
    // earlier level nothing changes and that level is played again. Then "GamePlay" loads.
    // Winning the last level stores one past it; the play scene then plays the last level.
    void Next();
    // The line "restart"; the played level's root is shown and "GamePlay" loads again.
    void Restart();

private:
    // The win panel stops play; the next scene must open running.
    static void LoadGamePlay();
};
