// PlayerInput: the player's keys, pointer (mouse or finger), on-screen stick and game
// controller, turned into the CharacterInput of the followed character and into presses of
// the HUD's buttons. The window feeds it from its devices, headless runs from an input
// script; both hand it to the game the same way (apply() before each game frame), so the
// same input gives the same game in either.
//
// Bindings (key names as an input script writes them):
//   W/Up, S/Down, A/Left, D/Right  move (relative to the camera)   Shift  sprint
//   Space  "JumpButton"   J  "Attack1Button"   K  "Attack2Button"   L  "Attack3Button"
//   E  "EatButton"   Q  "DrinkButton"
//   Escape  the first shown of "ResumeButton", "ObjectiveCloseButton", "AdDialogClose",
//           "PauseButton" (back out of a panel, else pause); in the main menu of
//           "PrivacyCloseButton", "RateLater", "MoreAppsCloseButton", "FreeCoinCloseButton",
//           "DailyRewardClose", "WatchVideoClose", "OutOfCashOk", "ExitNoButton",
//           "LevelBackButton", "BackButton"
//           (back out of a pop-up, the map or a menu; on the main menu, the exit pop-up)
// A key presses its button only as a finger could: not under a modal dialog or a panel.
// Every call that changes the input is reported to the input journal (input_journal.h).
//
// Pointer: a press on a HUD button presses it; one that a panel's backing (or a modal
// dialog anywhere) stops does nothing else; a press in the lower-left quarter holds the
// on-screen stick there (pushed to its rim it sprints); elsewhere a drag turns the camera
// and a short click bites ("Attack1Button"). The right button always turns the camera.
// Over a scrolling list (ScrollView) a drag scrolls it with the pointer, and a press on an
// entry's button presses it on release, when the pointer has hardly moved; the wheel
// scrolls the list under the pointer (ScrollView::kWheelStep a notch), elsewhere it zooms.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/engine/handle.h"

namespace wp {

class Engine;
class GameObject;
class ScrollView;
class UiScreen;

class PlayerInput {
public:
    // Degrees the camera turns per window pixel of drag.
    static constexpr float kDragDegreesPerPixel = 0.3f;
    // On-screen stick radius. [Units: reference pixels]
    static constexpr float kStickRadius = 80.0f;

    // Keys by name ("W", "Shift", "Space", ...); unknown names do nothing.
    void key_down(std::string_view key);
    void key_up(std::string_view key);
    bool held(std::string_view key) const;
    // A key name is one of the bound ones.
    static bool known_key(std::string_view key);

    // The pointer (mouse or finger) at window pixels on `screen`.
    // A press on a shown button clicks it at once.
    void pointer_down(const Engine& engine, glm::vec2 window, const UiScreen& screen,
                      bool right_button = false);
    void pointer_move(glm::vec2 window, const UiScreen& screen);
    void pointer_up(glm::vec2 window, const UiScreen& screen);

    // Game controller: left stick (x right, y forward, each -1..1), right stick turn rate,
    // buttons by the HUD button they press.
    void set_controller_move(glm::vec2 move);
    void set_controller_look(float degrees_per_second);
    void set_controller_sprint(bool sprint);
    // Camera turn from a mouse drag or a script. [Units: degrees]
    void add_look(float degrees);
    // Wheel steps (positive: closer).
    void zoom(float steps);
    // The wheel turned `notches` (positive: away from the player) with the pointer at
    // `window`: scrolls the list there towards its top, else zooms.
    void wheel(const Engine& engine, glm::vec2 window, const UiScreen& screen, float notches);
    // Queues a press of the shown button named `name` for the next apply().
    void press(std::string name);
    // A second finger (the first may hold the stick) at `window`: clicks the button there
    // at once, if any.
    void tap(const Engine& engine, glm::vec2 window, const UiScreen& screen);

    // Before a game frame of `step` seconds: sets the followed character's input, applies
    // the zoom and presses the queued buttons.
    void apply(Engine& engine, float step);

    // The on-screen stick, for drawing. [Units: reference pixels]
    bool stick_held() const { return stick_held_; }
    glm::vec2 stick_centre() const { return stick_centre_; }
    glm::vec2 stick_knob() const { return stick_centre_ + stick_ * kStickRadius; }
    // Where the stick appears when not held.
    static glm::vec2 stick_rest() { return {170.0f, 560.0f}; }

private:
    glm::vec2 key_move() const;
    void move_pointer(glm::vec2 window, const UiScreen& screen);

    std::vector<std::string> held_;
    std::vector<std::string> presses_;
    glm::vec2 pad_move_{0.0f};
    float pad_look_ = 0;
    bool pad_sprint_ = false;
    float pending_look_ = 0;
    float pending_zoom_ = 0;

    enum class Pointer {
        None,
        Stick,
        Drag,
        Look,
        Button,
        Scroll,
        Blocked
    } pointer_ = Pointer::None;
    Handle<ScrollView> scrolling_;  // the list a Scroll press drags
    Handle<GameObject> entry_button_;  // the entry's button a short Scroll press presses
    glm::vec2 pointer_start_{0.0f};
    glm::vec2 pointer_last_{0.0f};
    float pointer_travel_ = 0;
    bool stick_held_ = false;
    glm::vec2 stick_centre_ = stick_rest();
    glm::vec2 stick_{0.0f};
};

// A timed list of input for bots, tests and reproducible windowed runs. One event a line,
// '#' starts a comment, blank lines are skipped; times are game seconds from the start of
// the run and never decrease:
//   <seconds> down <key>        <seconds> up <key>
//   <seconds> click <x> <y>     a press and release at reference pixels (1280×720)
//   <seconds> look <degrees>    turns the camera
//   <seconds> wheel <x> <y> <notches>       the wheel at reference pixels (positive: away)
//   <seconds> drag <x0> <y0> <x1> <y1>      a press, a move and a release in one frame
struct InputEvent {
    // Hide and Show: the window goes out of sight and comes back, as a minimise and a
    // restore do (headless: the app goes to the background and comes back).
    enum class Kind { Down, Up, Click, Look, Wheel, Drag, Hide, Show } kind = Kind::Down;
    double at = 0;
    std::string key;
    glm::vec2 point{0.0f};  // reference pixels
    glm::vec2 to{0.0f};  // where a drag ends, reference pixels
    float degrees = 0;
    float notches = 0;
};

class InputScript {
public:
    // Bounds of a script, written by hand or by a tool: no script holds a run for longer
    // than a day, and none is read without end (a device, an endless pipe).
    static constexpr size_t kMaxFileBytes = size_t{1} << 20;
    static constexpr double kMaxSeconds = 24.0 * 60 * 60;

    // On a malformed line returns false and puts "line <n>: <what is wrong>" in `error`.
    bool parse(std::string_view text, std::string* error);
    // Reads a regular file of at most kMaxFileBytes without blocking; false and `error`
    // for anything else.
    bool load(const std::string& path, std::string* error);
    // The events due at `game_time` that have not been taken yet, in order.
    std::vector<InputEvent> take_due(double game_time);
    bool empty() const { return events_.empty(); }

    // Hands an event to `input` directly (headless runs).
    static void deliver(const InputEvent& event, PlayerInput& input, const Engine& engine,
                        const UiScreen& screen);

private:
    std::vector<InputEvent> events_;
    size_t next_ = 0;
};

}  // namespace wp
