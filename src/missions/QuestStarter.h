// The level content that starts the level's quest. The quest dialog's texts belong to the
// level (its LevelFightManager, filled from the level file), so the starter reads them from
// the level's root instead of carrying copies: when it first runs it puts the mission's
// title on the HUD's objective line and starts the quest with the mission's description.
//
// It belongs on the mission object (or below it), which the tutorial holds back on a first
// play: the quest then starts when play proper starts, and the quest dialog manager has
// woken by then.
#pragma once

#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/ui/text_widget.h"

class QuestStarter : public wp::Component {
public:
    // The level's root; one of its components implements ILevelGetData.
    wp::Handle<wp::GameObject> levelRoot;
    int levelIndex = 0;  // the quest's index, passed to StartQuest
    wp::Handle<wp::TextWidget> objectiveText;  // the HUD's objective line

    void start() override;
};
