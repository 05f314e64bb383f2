/*
 * Gathers key, pointer, controller and scripted input between steps and turns it into the
 * CharacterInput that apply() sets. The input methods report to the journal, then change held
 * state or queue presses, look and zoom; apply() spends those queues on buttons, camera and
 * character. A press fixes what the pointer does until its release, and moves act by that choice.
 * InputScript parses timed lines into events, gives out those due and feeds them through the same
 * input methods, so scripted and live input share one path.
 */
#include "platform/input/player_input.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <regex>
#include <sstream>

#include <glm/geometric.hpp>

#include "platform/actors/character_controller.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/input/input_journal.h"
#include "platform/store/atomic_file.h"
#include "platform/ui/button_widget.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/ui_screen.h"

namespace wp {
namespace {

// A key and the buttons it can press, in order of priority; slots a key does not use stay empty
// and are skipped when the names are joined.
struct KeyBinding {
    std::string_view key;
    std::array<std::string_view, 14> buttons;  // the first shown one is pressed
};

constexpr std::array<std::string_view, 9> kMoveKeys{"W",    "A",    "S",     "D",    "Up",
                                                    "Down", "Left", "Right", "Shift"};
constexpr std::array<KeyBinding, 7> kButtonKeys{{
    {"Space", {"JumpButton"}},
    {"J", {"Attack1Button"}},
    {"K", {"Attack2Button"}},
    {"L", {"Attack3Button"}},
    {"E", {"EatButton"}},
    {"Q", {"DrinkButton"}},
    // Play's panels first, then the main menu's: the privacy panel, the rate dialog, the
    // more-apps panel, the other pop-ups' ways out (a modal pop-up lets no press reach the
    // back button below it, which would close it), the level map, the back button of the
    // menus.
    {"Escape",
     {"ResumeButton", "ObjectiveCloseButton", "AdDialogClose", "PauseButton", "PrivacyCloseButton",
      "RateLater", "MoreAppsCloseButton", "FreeCoinCloseButton", "DailyRewardClose",
      "WatchVideoClose", "OutOfCashOk", "ExitNoButton", "LevelBackButton", "BackButton"}},
}};

// A pointer that travels less than this between press and release is a click.
constexpr float kClickTravel = 8.0f;  // [Units: reference pixels]
constexpr float kMinZoom = 3.0f, kMaxZoom = 18.0f;  // [Units: m]

// Walks up the parents, so an object does not count as below itself.
bool below(const GameObject& object, const GameObject& ancestor) {
    for (const GameObject* p = object.parent(); p != nullptr; p = p->parent())
        if (p == &ancestor) return true;
    return false;
}

bool in_stick_zone(glm::vec2 reference) {
    return reference.x < kUiReferenceWidth * 0.35f && reference.y > kUiReferenceHeight * 0.5f;
}

}  // namespace

bool PlayerInput::known_key(std::string_view key) {
    return std::find(kMoveKeys.begin(), kMoveKeys.end(), key) != kMoveKeys.end() ||
           std::any_of(kButtonKeys.begin(), kButtonKeys.end(),
                       [key](const KeyBinding& b) { return b.key == key; });
}

bool PlayerInput::held(std::string_view key) const {
    return std::find(held_.begin(), held_.end(), key) != held_.end();
}

namespace {

JournalEvent keyed(JournalEvent::Kind kind, std::string_view key) {
    JournalEvent e;
    e.kind = kind;
    e.key = std::string(key);
    return e;
}

JournalEvent pointed(JournalEvent::Kind kind, glm::vec2 window, const UiScreen& screen) {
    JournalEvent e;
    e.kind = kind;
    e.point = window;
    e.screen = {static_cast<float>(screen.width()), static_cast<float>(screen.height())};
    return e;
}

JournalEvent amount(JournalEvent::Kind kind, float value) {
    JournalEvent e;
    e.kind = kind;
    e.amount = value;
    return e;
}

}  // namespace

void PlayerInput::key_down(std::string_view key) {
    // Reported before the filter below, so unknown keys and repeats are recorded too; a replay
    // sends them through the same filter.
    journal_input(keyed(JournalEvent::Kind::KeyDown, key));
    if (!known_key(key) || held(key)) return;  // key repeat presses nothing again
    held_.emplace_back(key);
    // Move keys have no binding and queue nothing; they act through held_, which apply() reads.
    for (const KeyBinding& b : kButtonKeys) {
        if (b.key != key) continue;
        // All candidates go in one entry; apply() presses the first that is shown.
        std::string names;
        for (std::string_view n : b.buttons)
            if (!n.empty()) names += std::string(n) + "|";
        presses_.push_back(names);
    }
}

void PlayerInput::key_up(std::string_view key) {
    journal_input(keyed(JournalEvent::Kind::KeyUp, key));
    held_.erase(std::remove(held_.begin(), held_.end(), key), held_.end());
}

glm::vec2 PlayerInput::key_move() const {
    glm::vec2 m{0.0f};
    if (held("W") || held("Up")) m.y += 1;
    if (held("S") || held("Down")) m.y -= 1;
    if (held("D") || held("Right")) m.x += 1;
    if (held("A") || held("Left")) m.x -= 1;
    // W and D give (1, 1), length 1.41, scaled to about (0.71, 0.71) so that diagonals are no
    // faster. With no keys the length is 0 and the vector is returned as it is, since a zero
    // vector cannot be normalised.
    return glm::length(m) > 1.0f ? glm::normalize(m) : m;
}

// Decides what this press is for, and the first match wins: look, list, button, blocked, stick,
// then drag. The order matters: a button inside the stick zone must be tested before the stick, or
// the stick would take its press.
void PlayerInput::pointer_down(const Engine& engine, glm::vec2 window, const UiScreen& screen,
                               bool right_button) {
    JournalEvent e = pointed(JournalEvent::Kind::PointerDown, window, screen);
    e.right = right_button;
    journal_input(e);
    const glm::vec2 reference = screen.to_reference(window);
    pointer_start_ = pointer_last_ = reference;
    pointer_travel_ = 0;
    // The right button turns the view wherever it goes down, even over buttons and panels, since
    // no hit test has run yet.
    if (right_button) {
        pointer_ = Pointer::Look;
        return;
    }
    const UiHit hit = hit_at(engine, screen, window);
    GameObject* button = hit.button;
    // A list under the pointer takes the press, unless a button over the list (not one of
    // its entries) does; the entry's button waits to see whether this is a drag.
    if (ScrollView* view = scroll_view_at(engine, screen, window);
        view != nullptr && (button == nullptr || below(*button, *view->game_object()))) {
        pointer_ = Pointer::Scroll;
        scrolling_ = view;
        // May be null, when the press falls between entries; the list still scrolls.
        entry_button_ = button;
        return;
    }
    if (GameObject* object = button) {
        pointer_ = Pointer::Button;
        object->get_component<ButtonWidget>()->click();
        return;
    }
    // A panel's backing, or anywhere while a modal dialog stands, is neither the stick nor
    // the world: the press does nothing.
    if (hit.blocker != nullptr) {
        pointer_ = Pointer::Blocked;
        return;
    }
    if (in_stick_zone(reference)) {
        pointer_ = Pointer::Stick;
        stick_held_ = true;
        stick_centre_ = reference;
        stick_ = glm::vec2(0.0f);
        return;
    }
    pointer_ = Pointer::Drag;
}

void PlayerInput::pointer_move(glm::vec2 window, const UiScreen& screen) {
    journal_input(pointed(JournalEvent::Kind::PointerMove, window, screen));
    move_pointer(window, screen);
}

// Shared by move and release without reporting, so a release is journalled once, as PointerUp, and
// not also as a move.
void PlayerInput::move_pointer(glm::vec2 window, const UiScreen& screen) {
    const glm::vec2 reference = screen.to_reference(window);
    const glm::vec2 moved = reference - pointer_last_;
    // Adds up the path, not the distance from the start: 5 pixels out and 5 back make 10, which is
    // over kClickTravel and so no click.
    pointer_travel_ += glm::length(moved);
    pointer_last_ = reference;
    switch (pointer_) {
        case Pointer::Stick: {
            glm::vec2 d = (reference - stick_centre_) / kStickRadius;
            // Within the radius the deflection is kept, so half a radius gives 0.5; beyond it only
            // the direction counts, at length 1.
            if (glm::length(d) > 1.0f) d = glm::normalize(d);
            stick_ = d;
            break;
        }
        case Pointer::Drag:
        case Pointer::Look:
            pending_look_ += moved.x * screen.scale() * kDragDegreesPerPixel;
            break;
        case Pointer::Scroll:
            // The content follows the pointer: up the screen is further down the list.
            if (ScrollView* view = scrolling_.get()) view->scroll_in_viewport(-moved.y);
            break;
        default:
            break;
    }
}

void PlayerInput::pointer_up(glm::vec2 window, const UiScreen& screen) {
    journal_input(pointed(JournalEvent::Kind::PointerUp, window, screen));
    move_pointer(window, screen);
    if (pointer_ == Pointer::Drag && pointer_travel_ < kClickTravel)
        presses_.emplace_back("Attack1Button|");
    // A list entry is clicked only now, when the press has proved not to be a drag; the entry may
    // be gone by then, hence the checks.
    if (pointer_ == Pointer::Scroll && pointer_travel_ < kClickTravel)
        if (GameObject* entry = entry_button_.get())
            if (auto* button = entry->get_component<ButtonWidget>()) button->click();
    // Cleared at each release, so that the next gesture cannot reach this one's list or entry.
    scrolling_.reset();
    entry_button_.reset();
    if (pointer_ == Pointer::Stick) {
        // Without this reset apply() would keep moving the character after the release.
        stick_held_ = false;
        stick_ = glm::vec2(0.0f);
        stick_centre_ = stick_rest();
    }
    pointer_ = Pointer::None;
}

void PlayerInput::wheel(const Engine& engine, glm::vec2 window, const UiScreen& screen,
                        float notches) {
    JournalEvent e = pointed(JournalEvent::Kind::Wheel, window, screen);
    e.amount = notches;
    journal_input(e);
    // A list under the pointer takes the wheel first; elsewhere it zooms, unless a panel or dialog
    // blocks the world there.
    if (ScrollView* view = scroll_view_at(engine, screen, window))
        view->scroll_in_viewport(-notches * ScrollView::kWheelStep);
    else if (hit_at(engine, screen, window).blocker == nullptr)
        pending_zoom_ += notches;
}

void PlayerInput::tap(const Engine& engine, glm::vec2 window, const UiScreen& screen) {
    journal_input(pointed(JournalEvent::Kind::Tap, window, screen));
    // Leaves pointer_ alone, so a second finger can click a button while the first still holds the
    // stick or drags.
    if (GameObject* b = button_at(engine, screen, window))
        b->get_component<ButtonWidget>()->click();
}

void PlayerInput::set_controller_move(glm::vec2 move) {
    // Only a change is reported, so setting a steady stick every frame adds no journal entries.
    if (move == pad_move_) return;
    JournalEvent e;
    e.kind = JournalEvent::Kind::PadMove;
    e.point = move;
    journal_input(e);
    pad_move_ = move;
}

void PlayerInput::set_controller_look(float degrees_per_second) {
    if (degrees_per_second == pad_look_) return;
    journal_input(amount(JournalEvent::Kind::PadLook, degrees_per_second));
    pad_look_ = degrees_per_second;
}

void PlayerInput::set_controller_sprint(bool sprint) {
    if (sprint == pad_sprint_) return;
    JournalEvent e;
    e.kind = JournalEvent::Kind::PadSprint;
    e.right = sprint;
    journal_input(e);
    pad_sprint_ = sprint;
}

void PlayerInput::add_look(float degrees) {
    journal_input(amount(JournalEvent::Kind::Look, degrees));
    pending_look_ += degrees;
}

void PlayerInput::zoom(float steps) {
    journal_input(amount(JournalEvent::Kind::Zoom, steps));
    pending_zoom_ += steps;
}

// `name` may hold several candidates separated by '|', which wait for apply(). The report comes
// first because the push moves the string away.
void PlayerInput::press(std::string name) {
    journal_input(keyed(JournalEvent::Kind::Press, name));
    presses_.push_back(std::move(name));
}

// Runs presses first, then zoom, then movement. Each queue is emptied whether or not something
// could use it, so that old input does not pile up and act later.
void PlayerInput::apply(Engine& engine, float step) {
    for (const std::string& entry : presses_) {
        std::stringstream names(entry);
        std::string name;
        // "A|B|" yields A, then B if A could not be pressed; the closing bar adds no further name.
        while (std::getline(names, name, '|'))
            if (!name.empty() && press_button(engine, name)) break;
    }
    presses_.clear();

    FollowCamera* camera = FollowCamera::find();
    if (camera != nullptr && pending_zoom_ != 0) {
        // The height keeps its ratio to the distance, so zooming does not change the camera's
        // slope. Distance 10, height 5 and two steps give 10 x 0.81 = 8.1 and height 4.05. A
        // distance of zero cannot be divided by, so 0.5 is used then.
        const float ratio = camera->distance > 0 ? camera->height / camera->distance : 0.5f;
        camera->distance =
            std::clamp(camera->distance * std::pow(0.9f, pending_zoom_), kMinZoom, kMaxZoom);
        camera->height = camera->distance * ratio;
    }
    pending_zoom_ = 0;

    GameObject* target = camera != nullptr ? camera->target() : nullptr;
    CharacterController* controller =
        target != nullptr ? target->get_component<CharacterController>() : nullptr;
    if (controller == nullptr) controller = engine.find_component<CharacterController>();
    // The step divides the look below, so zero must not get through; the turn gathered so far is
    // dropped and does not burst out later.
    if (controller == nullptr || step <= 0) {
        pending_look_ = 0;
        return;
    }
    CharacterInput input;
    glm::vec2 move = key_move();
    // The strongest of keys, touch stick and controller wins, and a tie goes to the earlier one: W
    // at length 1 beats a stick at 0.6. The stick's y is negated because it grows down the screen,
    // while forward is positive.
    if (glm::length(stick_) > glm::length(move)) move = glm::vec2(stick_.x, -stick_.y);
    if (glm::length(pad_move_) > glm::length(move)) move = pad_move_;
    input.move = glm::length(move) > 1.0f ? glm::normalize(move) : move;
    // A stick pushed past 0.95 of its radius sprints, even if the keys supplied the movement.
    input.sprint = held("Shift") || pad_sprint_ || glm::length(stick_) > 0.95f;
    // Turns the gathered degrees into a rate: 3 degrees over a 0.02 s step make 150 degrees a
    // second. The controller's value is a rate already and is added undivided.
    input.look_yaw = pending_look_ / step + pad_look_;
    pending_look_ = 0;
    controller->set_input(input);
}

// Reads one event per line as time, verb and arguments, such as "1.5 down W"; '#' starts a
// comment. Old events are dropped first and an error empties the list again, so a failed parse
// leaves no half script.
bool InputScript::parse(std::string_view text, std::string* error) {
    events_.clear();
    next_ = 0;
    std::istringstream lines{std::string(text)};
    std::string line;
    int number = 0;
    double last = 0;
    auto fail = [&](const std::string& what) {
        if (error != nullptr) *error = "line " + std::to_string(number) + ": " + what;
        events_.clear();
        return false;
    };
    while (std::getline(lines, line)) {
        ++number;
        if (const size_t hash = line.find('#'); hash != std::string::npos) line.resize(hash);
        std::istringstream words(line);
        InputEvent e;
        std::string verb;
        if (!(words >> e.at)) {
            std::string rest;
            // No number was read: a second stream tells an empty or comment-only line, which is
            // skipped, from stray text, which is an error.
            if (std::istringstream(line) >> rest) return fail("expected a time in seconds");
            continue;  // blank
        }
        if (!std::isfinite(e.at) || e.at < 0) return fail("the time must be >= 0");
        if (e.at > kMaxSeconds)
            return fail("the time must be at most " +
                        std::to_string(static_cast<int>(kMaxSeconds)) + " seconds (a day)");
        // Equal times are allowed and keep file order. take_due() stops at the first event not yet
        // due, so an earlier time further down would be held back.
        if (e.at < last) return fail("times must not decrease");
        last = e.at;
        if (!(words >> verb))
            return fail("expected down, up, click, look, wheel, drag, hide or show");
        if (verb == "down" || verb == "up") {
            e.kind = verb == "down" ? InputEvent::Kind::Down : InputEvent::Kind::Up;
            // F1 ... F12 reach the components that read keys (the diagnostics).
            if (!(words >> e.key) || (!PlayerInput::known_key(e.key) &&
                                      !std::regex_match(e.key, std::regex("F([1-9]|1[0-2])"))))
                return fail("unknown key '" + e.key + "'");
        } else if (verb == "click") {
            e.kind = InputEvent::Kind::Click;
            if (!(words >> e.point.x >> e.point.y)) return fail("click needs x and y");
        } else if (verb == "wheel") {
            e.kind = InputEvent::Kind::Wheel;
            if (!(words >> e.point.x >> e.point.y >> e.notches) || !std::isfinite(e.notches))
                return fail("wheel needs x, y and notches");
        } else if (verb == "drag") {
            e.kind = InputEvent::Kind::Drag;
            if (!(words >> e.point.x >> e.point.y >> e.to.x >> e.to.y))
                return fail("drag needs x0, y0, x1 and y1");
        } else if (verb == "hide" || verb == "show") {
            e.kind = verb == "hide" ? InputEvent::Kind::Hide : InputEvent::Kind::Show;
        } else if (verb == "look") {
            e.kind = InputEvent::Kind::Look;
            if (!(words >> e.degrees) || !std::isfinite(e.degrees))
                return fail("look needs degrees");
        } else {
            return fail("unknown event '" + verb + "'");
        }
        std::string extra;
        // A surplus word fails the line, so "click 10 20 30" is refused and not cut to two
        // numbers.
        if (words >> extra) return fail("unexpected '" + extra + "'");
        events_.push_back(std::move(e));
    }
    return true;
}

bool InputScript::load(const std::string& path, std::string* error) {
    std::vector<uint8_t> bytes;
    std::string why;
    if (!read_file(path, bytes, &why, kMaxFileBytes)) {
        if (error != nullptr) *error = why;
        return false;
    }
    std::string inner;
    if (!parse(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
               &inner)) {
        if (error != nullptr) *error = path + ": " + inner;
        return false;
    }
    return true;
}

std::vector<InputEvent> InputScript::take_due(double game_time) {
    std::vector<InputEvent> due;
    // The small margin covers rounding: ten steps of 0.1 add up to just under 1, and an event at 1
    // must still come out then. next_ moves past what is handed out, so no event comes twice.
    while (next_ < events_.size() && events_[next_].at <= game_time + 1e-9)
        due.push_back(events_[next_++]);
    return due;
}

// Script points are in reference pixels; they are turned into window pixels because the pointer
// methods take those and convert back themselves.
void InputScript::deliver(const InputEvent& event, PlayerInput& input, const Engine& engine,
                          const UiScreen& screen) {
    switch (event.kind) {
        case InputEvent::Kind::Down:
            input.key_down(event.key);
            break;
        case InputEvent::Kind::Up:
            input.key_up(event.key);
            break;
        case InputEvent::Kind::Click: {
            const glm::vec2 at = screen.to_window(event.point);
            // Press and release at one spot have no travel: a button fires at the press, a list
            // entry at the release, and open ground queues an attack.
            input.pointer_down(engine, at, screen);
            input.pointer_up(at, screen);
            break;
        }
        case InputEvent::Kind::Look:
            input.add_look(event.degrees);
            break;
        case InputEvent::Kind::Wheel:
            input.wheel(engine, screen.to_window(event.point), screen, event.notches);
            break;
        case InputEvent::Kind::Drag:
            input.pointer_down(engine, screen.to_window(event.point), screen);
            input.pointer_move(screen.to_window(event.to), screen);
            input.pointer_up(screen.to_window(event.to), screen);
            break;
        case InputEvent::Kind::Hide:
        case InputEvent::Kind::Show:
            break;  // the app's life, not the player's input: the run loop takes these
    }
}

}  // namespace wp
