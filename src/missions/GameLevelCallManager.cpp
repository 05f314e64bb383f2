#include "missions/GameLevelCallManager.h"

#include <utility>

#include "missions/LevelStartDialogHandler.h"
#include "platform/engine/engine.h"
#include "platform/store/debug_log.h"
#include "platform/ui/ui_screen.h"

wp::StaticRef<GameLevelCallManager> GameLevelCallManager::instance;

void GameLevelCallManager::awake() {
    instance = this;
}

void GameLevelCallManager::StartQuest(std::string QuestDetaill, int questIndex) {
    QuestDialogDetail->set_active(false);
    timerIsRunning = false;
    SetQuest(std::move(QuestDetaill), questIndex);
    start_routine(StartQuestAfter(QuestCalledAfter));
}

void GameLevelCallManager::SetQuest(std::string QuestDetaill, int questIndex) {
    DetailOfQuestText->set_text(std::move(QuestDetaill));
    index = questIndex;
}

wp::Routine GameLevelCallManager::StartQuestAfter(float time) {
    co_await wp::wait_seconds(time);
    // One dialog at a time: the quest waits for a panel, the ad dialog or a cut scene.
    while (wp::modal_shown(wp::Engine::current())) co_await wp::next_frame();
    wp::log_error("Start Quest");
    const wp::GameObject* panel = MissionStartPanel();
    wp::log(panel != nullptr ? wp::to_log_text(*panel) : "none");
    QuestDialogDetail->set_active(true);
    timeRemaining = 10;
    timerIsRunning = true;
}

void GameLevelCallManager::update() {
    if (!timerIsRunning) return;
    if (timeRemaining > 0) {
        timeRemaining -= wp::Engine::current().delta_time();
        // Truncation toward zero: the last second, down to just below 0, reads "[ 0 ]".
        DetailDialogCounterText->set_text("[ " + std::to_string(static_cast<int>(timeRemaining)) +
                                          " ]");
        return;
    }
    if (wp::GameObject* panel = MissionStartPanel()) panel->set_active(false);
    QuestDialogDetail->set_active(false);
    timeRemaining = 0;
    timerIsRunning = false;
    start_routine(StartQuestAfter(QuestCalledAfter * 2));
}

void GameLevelCallManager::StopCountdown() {
    timeRemaining = 10;
    timerIsRunning = false;
    QuestDialogDetail->set_active(false);
}

void GameLevelCallManager::ResetQuestDialogOnly() {
    StopCountdown();
}

void GameLevelCallManager::ResetQuestDialog() {
    StopCountdown();
    start_routine(StartQuestAfter(QuestCalledAfter * 3));
}

void GameLevelCallManager::YesButtonPressed() {
    StopCountdown();
    if (wp::GameObject* panel = MissionStartPanel()) panel->set_active(false);
}

// The dialog works in a scene without a dialog handler or mission-start panel: there is
// then simply no panel to close.
wp::GameObject* GameLevelCallManager::MissionStartPanel() {
    if (!LevelStartDialogHandler::instance.alive()) return nullptr;
    return LevelStartDialogHandler::instance->missionstartpannel.get();
}
