// The level in play as the win panel reaches it: the retry shows the chosen level's root
// again before the play scene reloads. The level activation (with the missions, above play)
// installs that step here when it is made; before that the step does nothing.
#pragma once

class LevelInPlay {
public:
    using Step = void (*)();

    // The level activation, when it is made. A reset of the statics takes the step away.
    static void SetShowSelected(Step showSelected);
    // Activates the root of the level in play, when there is one.
    static void ShowSelected();
};
