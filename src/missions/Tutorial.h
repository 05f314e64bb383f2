// The first-play tutorial: a dialogue panel that shows one text per step, highlights the
// object each step is about and moves on when a tutorial button is pressed. Until it is
// completed the gameplay manager, the zombie manager, the mission and wave object, the
// minimap and the pause button stay off; completion is stored under "Tutorial" = 1, and
// every later visit switches them on at once.
//
// The scene builds the play objects switched off (the two managers disabled, the objects
// inactive); the tutorial only ever switches them on. Unset references are passed over, so
// a scene without, say, a minimap still plays.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/engine/component.h"
#include "platform/engine/event.h"
#include "platform/engine/handle.h"
#include "platform/engine/static_ref.h"
#include "platform/ui/tween.h"

namespace wp {
class ButtonWidget;
class Camera;
class TextWidget;
}  // namespace wp

class Tutorial : public wp::Component {
public:
    struct Step {
        std::string Dialouges;
        // What the step highlights; active only while the step is current. A HUD widget (an
        // object with a UiLayout) or a world object (a marker the level places).
        wp::Handle<wp::GameObject> Object;
        wp::Event<> On_Setp;  // run when the step becomes current
        // The step's own next-step button, shown only while the step is current. A step
        // that waits for an action has none: doing it is what moves the tutorial on.
        wp::Handle<wp::GameObject> pressToGoToNextStepButton;
        // The action the step waits for, if any: a press of this HUD button, the condition
        // becoming true (checked every frame), or the character reaching the tutorial volume.
        wp::Handle<wp::ButtonWidget> actionButton;
        std::function<bool()> actionDone;
        bool waitsForTrigger = false;
        // The Object stays shown once its step has come (a HUD control the step teaches);
        // otherwise it is shown only while the step is current.
        bool keepShown = false;
    };

    // The first live tutorial wins.
    static wp::StaticRef<Tutorial> Instance;

    // Stored "Tutorial" value of a completed tutorial.
    static constexpr int kCompleted = 1;
    // Where the highlight ring goes for a step about a world object, whose place on the screen
    // is not known here: the upper middle of the screen, above the character, where the
    // world ahead shows. [Units: reference pixels from the top-left]
    static constexpr glm::vec2 kLookAroundPoint{640.0f, 250.0f};
    static constexpr float kHighlightSeconds = 0.5f;
    static constexpr float kPressDelay = 0.2f;

    bool DebugMode = false;  // when set, the tutorial does nothing at all
    wp::Event<> init;  // run once when the tutorial starts
    wp::Handle<wp::GameObject> MainPanel;
    int StepIndex = 0;  // the step that the next press makes current
    std::vector<Step> Steps;
    wp::Handle<wp::TextWidget> DialougeText;
    wp::Handle<wp::ButtonWidget> CotinueButton;  // not used by the operations
    // The highlight ring: a HUD widget, shown at the start, moved onto a step's object by
    // ActionOnCurrentStep.
    wp::Handle<wp::GameObject> fadeImage;
    wp::Handle<wp::GameObject> pausebtn;
    std::vector<wp::Handle<wp::ButtonWidget>> tutorialButtons;  // each press advances
    wp::Handle<wp::ButtonWidget> completeTutorialButton;
    wp::Handle<wp::GameObject> tutorialPanel;  // root of the tutorial's HUD
    // Carries the GameplayManger and the AnimalManager (a level without a zombie zone has
    // none; then only the gameplay manager is switched on).
    wp::Handle<wp::GameObject> gameController;
    wp::Handle<wp::GameObject> gamelevelCallManager;  // the mission and wave object
    wp::Handle<wp::GameObject> minimap;

    void awake() override;
    void start() override;
    // Moves on once the current step's condition holds.
    void update() override;

    // Advances the tutorial after `time` seconds, unless it was completed (or DebugMode is
    // set). Once every step has been shown, a press completes it. Presses that come while
    // an advance is on its way count once. [Units: s]
    void ContinueButtonF(float time);
    // The step on the screen, or -1 before the first.
    int CurrentStep() const { return StepIndex - 1; }
    // Step `step` saw its action done: it ends if it is the current one; an action done
    // during another step (walking through the light again, a bite while eating is
    // taught) moves nothing.
    void ActionDone(int step);
    // The character walked into the tutorial volume.
    void TriggerReached();
    void Complete();
    // Moves the highlight onto the current step's object over half a second. For the steps'
    // On_Setp events.
    void ActionOnCurrentStep();
    void shakeCamera(wp::Camera* camera);

    static bool Completed();

private:
    wp::Routine StartRoutine();
    wp::Routine ContinueRoutine(float time);
    void SwitchPlayOn();

    // The highlight move in progress: a new one replaces it rather than fighting it.
    wp::TweenHandle highlight_;
    // The step an advance on its way leaves; -2 when none is.
    int advancing_ = -2;
};
