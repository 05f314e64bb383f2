#include "missions/Tutorial.h"

#include <string>

#include "ads/MaxAdManager.h"
#include "core/SceneTable.h"
#include "gameplay/GameplayManger.h"
#include "missions/AnimalManager.h"
#include "platform/engine/game_object.h"
#include "platform/store/debug_log.h"
#include "platform/store/prefs.h"
#include "platform/ui/button_widget.h"
#include "platform/ui/scene_loader.h"
#include "platform/ui/text_widget.h"
#include "platform/ui/tween.h"
#include "platform/ui/ui_layout.h"
#include "platform/ui/ui_screen.h"

wp::StaticRef<Tutorial> Tutorial::Instance;

namespace {

constexpr const char* kKey = "Tutorial";

}  // namespace

bool Tutorial::Completed() {
    return wp::Prefs::get_int(kKey) == kCompleted;
}

void Tutorial::awake() {
    if (!Instance.alive()) Instance = this;
}

void Tutorial::start() {
    if (DebugMode) return;
    if (Completed()) {
        // The controls held back for their lessons come with the rest of play.
        for (const Step& step : Steps) wp::set_active_if_present(step.Object, true);
        wp::set_active_if_present(gamelevelCallManager, true);
        SwitchPlayOn();
        wp::set_active_if_present(minimap, true);
        wp::set_active_if_present(pausebtn, true);
        wp::log_error("Tutroials inactive");
        wp::set_active_if_present(tutorialPanel, false);
        game_object()->set_active(false);
        return;
    }
    start_routine(StartRoutine());
}

wp::Routine Tutorial::StartRoutine() {
    co_await wp::wait_seconds(0.1);
    wp::set_active_if_present(fadeImage, true);
    if (!init.empty()) init.raise();
    if (!Steps.empty()) DialougeText->set_text(Steps.front().Dialouges);
    wp::set_active_if_present(MainPanel, true);
    // Weak: a button outliving the tutorial (it is switched off at the end) calls nothing.
    const wp::Handle<Tutorial> self(this);
    for (const wp::Handle<wp::ButtonWidget>& button : tutorialButtons) {
        if (wp::ButtonWidget* b = button.get()) {
            b->add_listener([self] {
                if (Tutorial* t = self.get()) t->ContinueButtonF(kPressDelay);
            });
        }
    }
    // A step's action button ends that step only, and only while it is current.
    for (size_t k = 0; k < Steps.size(); ++k) {
        if (wp::ButtonWidget* b = Steps[k].actionButton.get()) {
            b->add_listener([self, k] {
                if (Tutorial* t = self.get()) t->ActionDone(static_cast<int>(k));
            });
        }
    }
    if (wp::ButtonWidget* b = completeTutorialButton.get()) {
        b->add_listener([self] {
            if (Tutorial* t = self.get()) t->Complete();
        });
    }
}

void Tutorial::ContinueButtonF(float time) {
    // In debug mode the tutorial trigger, which still calls here, must not start it either.
    if (DebugMode || Completed()) return;
    // A second press within the wait would skip a step unseen.
    if (advancing_ == CurrentStep()) return;
    advancing_ = CurrentStep();
    start_routine(ContinueRoutine(time));
}

void Tutorial::ActionDone(int step) {
    if (step < 0 || step != CurrentStep()) return;
    ContinueButtonF(kPressDelay);
}

void Tutorial::TriggerReached() {
    const int step = CurrentStep();
    if (step >= 0 && step < static_cast<int>(Steps.size()) &&
        Steps[static_cast<size_t>(step)].waitsForTrigger)
        ActionDone(step);
}

void Tutorial::update() {
    const int step = CurrentStep();
    if (step < 0 || step >= static_cast<int>(Steps.size()) || advancing_ == step) return;
    const std::function<bool()>& done = Steps[static_cast<size_t>(step)].actionDone;
    if (done && done()) ActionDone(step);
}

wp::Routine Tutorial::ContinueRoutine(float time) {
    co_await wp::wait_seconds(time);
    advancing_ = -2;
    // Every step has been shown: the press ends the tutorial, so a player who misses the
    // complete button is never left on the last step.
    if (StepIndex >= static_cast<int>(Steps.size())) {
        Complete();
        co_return;
    }
    const auto current = static_cast<size_t>(StepIndex);
    Step& step = Steps.at(current);
    DialougeText->set_text(step.Dialouges);
    for (size_t k = 0; k < Steps.size(); ++k) {
        const bool is_current = k == current;
        if (is_current) wp::log("StepIndex is " + std::to_string(StepIndex));
        // A current step without its own button still advances through the shared ones.
        wp::set_active_if_present(Steps[k].pressToGoToNextStepButton, is_current);
        // A control once taught stays at hand for the lessons after it.
        wp::set_active_if_present(Steps[k].Object,
                                  is_current || (Steps[k].keepShown && k < current));
    }
    if (!step.On_Setp.empty()) step.On_Setp.raise();
    StepIndex += 1;
}

void Tutorial::Complete() {
    for (const Step& step : Steps) wp::set_active_if_present(step.Object, true);
    wp::Prefs::set_int(kKey, kCompleted);
    wp::set_active_if_present(tutorialPanel, false);
    wp::log("tutriol end");
    // Without the ad facade there is no remote setting to follow: play goes on.
    if (MaxAdManager::Instance && MaxAdManager::Instance->tutrioltomainmenu) {
        wp::SceneLoader::load_through_active(SceneTable::MainMenu);
    } else {
        wp::set_active_if_present(pausebtn, true);
        wp::set_active_if_present(gamelevelCallManager, true);
        SwitchPlayOn();
        wp::set_active_if_present(minimap, true);
    }
    game_object()->set_active(false);
}

void Tutorial::SwitchPlayOn() {
    wp::GameObject* controller = gameController.get();
    if (controller == nullptr) return;
    if (auto* manager = controller->get_component<GameplayManger>()) manager->set_enabled(true);
    if (auto* zombies = controller->get_component<AnimalManager>()) zombies->set_enabled(true);
}

// A HUD ring goes onto a HUD widget's centre; for a world object, whose place on the screen
// is not known here, it goes to the look-around point while the object itself (a marker the
// level places, shown only while its step is current) shows where to go. A highlight that
// is not a widget moves to the object in the world.
void Tutorial::ActionOnCurrentStep() {
    wp::log("action on current step");
    if (StepIndex < 0 || StepIndex >= static_cast<int>(Steps.size())) return;
    wp::GameObject* target = Steps[static_cast<size_t>(StepIndex)].Object.get();
    wp::GameObject* ring = fadeImage.get();
    if (target == nullptr || ring == nullptr) return;
    highlight_.kill();
    auto* ring_layout = ring->get_component<wp::UiLayout>();
    if (ring_layout == nullptr) {
        highlight_ = wp::tween_position(*ring, target->transform().position(), kHighlightSeconds);
        return;
    }
    const glm::vec2 screen(wp::kUiReferenceWidth, wp::kUiReferenceHeight);
    glm::vec2 point = kLookAroundPoint;
    if (const auto* widget = target->get_component<wp::UiLayout>())
        point = widget->anchor * screen + widget->offset;
    highlight_ =
        wp::tween_offset(*ring_layout, point - ring_layout->anchor * screen, kHighlightSeconds);
}

void Tutorial::shakeCamera(wp::Camera* /*camera*/) {}
