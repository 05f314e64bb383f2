// Tweens: a text typed into a widget, an object moved or turned, over a duration, with a
// callback when it completes.
//
//     wp::tween_text(*message, "Wave Incoming in 3", 1.0f, [this] { NextStep(); });
//     wp::tween_position(*marker, target, 0.5f);                  // Ease::OutQuad
//     wp::tween_rotation(*door, open, 2.0f, {}, {.ease = wp::Ease::InOutSine});
//     wp::tween_offset(*ring, button_point, 0.5f);                // a widget on the screen
//
// Tweens advance once per frame, after update() (phase 5), by game time: a paused game
// (time scale 0) holds them. `real_time` runs one on while the game is frozen. A tween
// reaches its end value when its duration has passed, measured from the moment it was
// started, so a chain of tweens each started by the one before lasts the sum of their
// durations (a zero-length tween completes in the frame's tween step, or the next frame's
// when it was started inside that step). A tween whose target (or owner) is destroyed,
// deactivated or disabled ends quietly: its value stays where it was and no callback runs.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace wp {

class Component;
class GameObject;
class TextWidget;
class UiLayout;
struct TweenState;

// Easing curves over progress 0..1.
enum class Ease { Linear, InQuad, OutQuad, InOutQuad, InCubic, OutCubic, InOutCubic, InOutSine };
// Moves and turns start fast and settle, the usual feel for UI and camera motion.
inline constexpr Ease kDefaultEase = Ease::OutQuad;
// The eased value of progress `t` (clamped to 0..1); 0 gives 0 and 1 gives 1 for every curve.
float ease(Ease curve, float t);

struct TweenOptions {
    Ease ease = kDefaultEase;
    bool real_time = false;  // advance by real time, unaffected by the time scale
    // When set, the tween also ends quietly once this component stops running (the
    // component whose callback would otherwise run after it is gone).
    Component* owner = nullptr;
};

// Identifies a started tween. Weak: stays valid after the tween ends.
class TweenHandle {
public:
    TweenHandle() = default;
    explicit TweenHandle(std::weak_ptr<TweenState> state) : state_(std::move(state)) {}
    // True until the tween completes, ends quietly or is killed.
    bool running() const;
    // Ends the tween where it is, without its callback.
    void kill();

private:
    std::weak_ptr<TweenState> state_;
};

// Types `text` over the widget's present text, one character after another at an even pace
// (always linear). Rich-text tags (`<b>`, `</color>`) appear whole with the character after
// them, and multi-byte characters are never split; the remainder of the old text stays
// visible behind the typed part until it is overwritten. [Units: s]
TweenHandle tween_text(TextWidget& widget, std::string text, float duration,
                       std::function<void()> on_complete = {}, TweenOptions options = {});
// Moves the object's world position from where it is now to `target`. [Units: m, s]
TweenHandle tween_position(GameObject& object, glm::vec3 target, float duration,
                           std::function<void()> on_complete = {}, TweenOptions options = {});
// Turns the object's world rotation from its present one to `target` (shortest arc).
TweenHandle tween_rotation(GameObject& object, glm::quat target, float duration,
                           std::function<void()> on_complete = {}, TweenOptions options = {});

// Moves a widget's offset (its place on the screen, the anchor kept) from where it is now to
// `target`: the position tween of a widget, whose screen place is its layout, not its
// transform. [Units: reference pixels, s]
TweenHandle tween_offset(UiLayout& layout, glm::vec2 target, float duration,
                         std::function<void()> on_complete = {}, TweenOptions options = {});

// What a text tween shows at `progress` (0..1) of typing `to` over `from`.
std::string typed_text(std::string_view from, std::string_view to, float progress);

// The number of tweens still running in the current engine (tests, diagnostics).
int running_tween_count();

}  // namespace wp
