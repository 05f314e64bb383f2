/*
 * Feeds the objective line and the quest dialog from the first live component on levelRoot that
 * implements ILevelGetData; without one it logs an error and touches neither.
 */
#include "missions/QuestStarter.h"

#include "missions/GameLevelCallManager.h"
#include "missions/ILevelGetData.h"
#include "platform/store/debug_log.h"

void QuestStarter::start() {
    wp::GameObject& root = *levelRoot;
    ILevelGetData* mission = nullptr;
    for (const auto& component : root.components()) {
        // A destroyed or unrelated component resets mission to null, so it is set after the loop
        // only when a match broke out.
        mission = component->destroyed() ? nullptr : dynamic_cast<ILevelGetData*>(component.get());
        if (mission != nullptr) break;
    }
    if (mission == nullptr) {
        wp::log_error(root.name() + " has no mission texts; no quest is started");
        return;
    }
    objectiveText->set_text(mission->GetMissionData());
    GameLevelCallManager::instance->StartQuest(mission->GetMissionDetails(), levelIndex);
}
