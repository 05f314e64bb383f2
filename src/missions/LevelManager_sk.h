// A self-contained level switcher with its own key, "Selected Level": it shows the stored
// level's root, and its win panel's buttons advance, go home or go on to the next level.
// Eight levels (0 .. 7): Next after the eighth wraps to the first.
#pragma once

#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/engine/static_ref.h"

class LevelManager_sk : public wp::Component {
public:
    static wp::StaticRef<LevelManager_sk> instance;
    static constexpr const char* Key = "Selected Level";
    static constexpr int LastLevel = 7;

    std::vector<wp::Handle<wp::GameObject>> Levels;  // level roots, in level order
    wp::Handle<wp::GameObject> LevelWinPanel;

    void awake() override;
    // The start-up step: shows the stored level.
    void start() override;

    // Stores the next level and shows the win panel.
    void LevelWin();
    // Back to the main menu, with play running.
    void HomeButton();
    // Play running; after the last level the sequence wraps to level 0; shows the level.
    void Next();

private:
    // Deactivates Levels[0 .. s - 1], activates Levels[s]; roots above s keep their state.
    void ShowStoredLevel();
    void DeactivateBelow(int s);
};
