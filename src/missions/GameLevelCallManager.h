// The quest dialog: shown QuestCalledAfter seconds after a quest starts, it counts ten
// seconds down on screen and closes again. A missed countdown brings it back after twice
// the delay, an abort after three times; continue and yes send it away for good.
//
//   StartQuest ─(delay)→ shown, counting 10 → 0 ─(time up)→ closed with the mission-start
//   panel ─(2 × delay)→ shown again ...
//
// Each return is a fresh StartQuestAfter routine; no operation cancels one already waiting.
#pragma once

#include <string>

#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/engine/routine.h"
#include "platform/engine/static_ref.h"
#include "platform/ui/text_widget.h"

class GameLevelCallHandler;

class GameLevelCallManager : public wp::Component {
public:
    static wp::StaticRef<GameLevelCallManager> instance;

    wp::Handle<wp::GameObject> QuestDialogDetail;  // root of the dialog panel
    wp::Handle<wp::TextWidget> DetailDialogCounterText;  // "[ 9 ]" .. "[ 0 ]"
    wp::Handle<wp::TextWidget> DetailOfQuestText;  // the quest's description
    float QuestCalledAfter = 30;  // [Units: s] from StartQuest to the dialog
    wp::Handle<GameLevelCallHandler> QGM;  // for the designer; not read
    int index = 0;  // the current quest, as StartQuest / SetQuest stored it; not read
    float timeRemaining = 0;  // [Units: s] of the countdown
    bool timerIsRunning = false;

    void awake() override;
    // The countdown, while timerIsRunning.
    void update() override;

    // Hides the dialog, shows the quest's text and brings the dialog up after
    // QuestCalledAfter seconds.
    void StartQuest(std::string QuestDetaill, int questIndex);
    // Shows the quest's text and stores its index; nothing else.
    void SetQuest(std::string QuestDetaill, int questIndex);
    // Continue: hides the dialog; it does not come back.
    void ResetQuestDialogOnly();
    // Abort: hides the dialog; it comes back after 3 × QuestCalledAfter seconds.
    void ResetQuestDialog();
    // Yes: hides the dialog and the mission-start panel; neither comes back.
    void YesButtonPressed();

    // Waits `time` seconds, then shows the dialog with the countdown at 10.
    wp::Routine StartQuestAfter(float time);

private:
    // Stops the countdown at 10 and hides the dialog.
    void StopCountdown();
    // The dialog handler's mission-start panel, or nullptr when there is none.
    static wp::GameObject* MissionStartPanel();
};
