// The bot in the first play's tutorial. It reads the lesson from what is on the screen: a
// Next or Play button is pressed; a golden beacon is walked to, and the Eat or Drink button
// that comes up there is pressed; the control the highlight ring rests on is used; with
// nothing of these, the lesson is about the view, which it turns.
#include <cmath>
#include <string_view>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "autoplay/Autoplay.h"
#include "autoplay/AutoplayEyes.h"
#include "gameplay/PlayerManager.h"
#include "platform/actors/character_controller.h"
#include "platform/engine/game_object.h"
#include "platform/ui/ui_layout.h"
#include "platform/ui/ui_screen.h"

namespace {

// Degrees the view turns a frame while the bot looks around, or to face a beacon.
constexpr float kTurn = 3.0f;
// The ring is on a control this near its centre. [Units: reference pixels]
constexpr float kOnIt = 30.0f;

glm::vec2 CentreOf(const wp::GameObject& widget) {
    const auto* layout = widget.get_component<wp::UiLayout>();
    if (layout == nullptr) return glm::vec2(-1e6f);
    return layout->anchor * glm::vec2(wp::kUiReferenceWidth, wp::kUiReferenceHeight) +
           layout->offset;
}

}  // namespace

bool Autoplay::tutorial(const wp::Engine& /*engine*/, const AutoplayEyes& eyes) {
    if (eyes.shown("TutorialDialog") == nullptr) return false;
    hands_.stand();
    for (const char* name : {"TutorialPlayButton", "TutorialNextButton"})
        if (eyes.press_point(name)) {
            press(eyes, name);
            return true;
        }
    const wp::GameObject* player =
        PlayerManager::Instance.alive() ? PlayerManager::Instance->CurrentPlayer.get() : nullptr;
    const auto* character =
        player != nullptr ? player->get_component<wp::CharacterController>() : nullptr;
    if (character == nullptr) return true;
    for (const char* beacon : {"TutorialMoveBeacon", "TutorialFoodBeacon", "TutorialWaterBeacon"}) {
        const wp::GameObject* b = eyes.shown(beacon);
        if (b == nullptr) continue;
        for (const char* button : {"EatButton", "DrinkButton"})
            if (eyes.press_point(button)) {
                press(eyes, button);
                return true;
            }
        const glm::vec3 me = player->transform().position(), at = b->transform().position();
        const float bearing = glm::degrees(std::atan2(at.x - me.x, at.z - me.z));
        const float error = std::remainder(bearing - character->camera_yaw(), 360.0f);
        hands_.walk({0.0f, std::abs(error) > 60.0f ? 0.3f : 1.0f},
                    std::fmax(-kTurn, std::fmin(kTurn, error)), false);
        return true;
    }
    // A lesson about a control: the highlight ring has come to rest on it (controls taught
    // before stay shown).
    if (const wp::GameObject* ring = eyes.shown("TutorialHighlight"))
        for (const char* control : {"SprintButton", "Attack1Button", "Attack2Button", "JumpButton",
                                    "ObjectiveButton", "PauseButton"}) {
            const wp::GameObject* c = eyes.shown(control);
            if (c == nullptr || !eyes.press_point(control) ||
                glm::length(CentreOf(*ring) - CentreOf(*c)) > kOnIt)
                continue;
            if (std::string_view(control) == "SprintButton")
                hands_.walk({0.0f, 1.0f}, 0, true);
            else
                press(eyes, control);
            return true;
        }
    // Nothing to go to or press: the lesson is about the view.
    hands_.walk({0.0f, 0.0f}, kTurn, false);
    return true;
}
