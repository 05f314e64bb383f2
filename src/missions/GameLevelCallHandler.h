// Level activation: the play scene holds one root per level; when play starts only the root
// of the level chosen in the level map ("CurrentLevsls") stays active.
#pragma once

#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/engine/static_ref.h"

class GameLevelCallHandler : public wp::Component {
public:
    static wp::StaticRef<GameLevelCallHandler> instance;  // last created wins

    // One root per level, in level order: index = level index.
    std::vector<wp::Handle<wp::GameObject>> level;
    // Index of the active level; always indexes `level` once the handler has run (while
    // `level` has roots).
    int selectedLevel = 0;
    int totallevel = 0;  // not read
    int previousIndex = 0;  // not read

    void awake() override;
    // Reads "CurrentLevsls", brings it into 0 .. roots - 1 and runs Checklevel().
    void start() override;
    // Leaves exactly level[selectedLevel] active. An index outside `level` writes an error
    // line and changes nothing.
    void Checklevel();

    // The retry's step (LevelInPlay, installed when a handler is made): activates the root
    // of the selected level of the handler made last, when it has one.
    static void ShowSelected();
};
