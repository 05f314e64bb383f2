// The level map: one button per level, in level order. A level is playable once every
// level before it is won ("CompleteLevels" is the highest playable index), and won once the
// next one is playable, or when the campaign is complete (every level, the last one too);
// choosing one stores its index in "CurrentLevsls" for the play scene. The map is rebuilt
// from the stored keys each time it opens; keys past the last level (left by an earlier
// build after the last win) are brought back to it, the campaign complete.
#pragma once

#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/engine/static_ref.h"
#include "platform/ui/button_widget.h"

class LevelUnlocker : public wp::Component {
public:
    // The level map created last.
    static wp::StaticRef<LevelUnlocker> instance;

    std::vector<wp::Handle<wp::ButtonWidget>> LevelBtn;  // one per level; its length counts them
    std::vector<wp::Handle<wp::GameObject>> Stars;  // per level: shown while not playable
    std::vector<wp::Handle<wp::GameObject>> goldStars;  // per level: shown when playable
    std::vector<wp::Handle<wp::GameObject>> wonMarks;  // per level: shown once won
    std::vector<wp::Handle<wp::GameObject>> hover;  // per level: highlight of the choice
    wp::Handle<wp::ButtonWidget> selectedbtn;  // the play button, shown once a level is chosen
    int PlayableLevels = 0;  // "CompleteLevels" as the map last read it

    void awake() override;
    void on_enable() override;

    // Refreshes the map from "CompleteLevels".
    void OnMode();
    // Highlights the level and stores its index as the one to play.
    void LevelButton(int levelindex);
    // Loads the play scene.
    void Selected();
};
