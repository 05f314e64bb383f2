/*
 * Hands each button press straight to QDM and keeps no dialog state of its own, so QDM must be set
 * before a press arrives.
 */
#include "missions/LevelStartDialogHandler.h"

#include "missions/GameLevelCallManager.h"

wp::StaticRef<LevelStartDialogHandler> LevelStartDialogHandler::instance;

void LevelStartDialogHandler::awake() {
    instance = this;
}

void LevelStartDialogHandler::ContinueClicked() {
    QDM->ResetQuestDialogOnly();
}

void LevelStartDialogHandler::DialogYes() {
    QDM->YesButtonPressed();
}

void LevelStartDialogHandler::AbordClicked() {
    QDM->ResetQuestDialog();
}
