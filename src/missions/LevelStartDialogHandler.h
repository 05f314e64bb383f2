// The quest dialog's three buttons: continue, yes and abort, each passed on to the quest
// dialog manager.
#pragma once

#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/engine/static_ref.h"
#include "platform/ui/text_widget.h"

class GameLevelCallManager;

class LevelStartDialogHandler : public wp::Component {
public:
    static wp::StaticRef<LevelStartDialogHandler> instance;

    wp::Handle<wp::TextWidget> DetailText;  // not used
    wp::Handle<GameLevelCallManager> QDM;  // the dialog these buttons drive
    // Closed together with the dialog when the countdown runs out or the player says yes.
    wp::Handle<wp::GameObject> missionstartpannel;

    void awake() override;

    void ContinueClicked();  // QDM->ResetQuestDialogOnly()
    void DialogYes();  // QDM->YesButtonPressed()
    void AbordClicked();  // QDM->ResetQuestDialog()
};
