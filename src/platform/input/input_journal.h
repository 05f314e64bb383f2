// InputJournal: everything that reaches the game from the player, as the calls it makes,
// for recording a run and playing it back (replay_file.h).
//
// What reports here, each call once, right where it changes the game's input:
//   PlayerInput   key_down/key_up, pointer_down/move/up and wheel (with the window pixels
//                 and the window's size, so a replay at another size hits the same
//                 widgets), tap (a second finger), the controller's stick, turn rate and
//                 sprint (only when they change), look, zoom and press
//   KeyState      key_down/key_up and release_all (the keys components read themselves)
//   the ad cards  a press that closes or clicks a full-screen ad or a banner, and the back
//                 button, as what they did to the ad service (close or click of a unit)
//   AppLifecycle  the app going to the background and coming back (a minimised window)
// Nothing else is player input: everything the game does from these is recomputed by a
// replay. At most one journal listens at a time; with none, reporting costs a test.
#pragma once

#include <cstdint>
#include <string>

#include <glm/vec2.hpp>

namespace wp {

class Engine;
class PlayerInput;

struct JournalEvent {
    enum class Kind {
        KeyDown,  // key: a PlayerInput key name
        KeyUp,
        PointerDown,  // point, screen; right: the right button
        PointerMove,
        PointerUp,
        Tap,  // a second finger: the button at `point` is clicked
        Wheel,  // point, screen, amount: notches
        PadMove,  // point: the left stick
        PadLook,  // amount: degrees a second
        PadSprint,  // right: sprinting
        Look,  // amount: degrees
        Zoom,  // amount: wheel steps
        Press,  // key: the button names ('|' between candidates)
        StateDown,  // key: a KeyState key name
        StateUp,
        StateReleaseAll,
        AdClose,  // key: the ad unit; direct: the direct network's, else the mediation service's
        AdClick,
        Background,  // right: the app went behind (true) or came back (false)
        End,  // the run's last frame is done (replay_file.h writes and reads it)
    };
    Kind kind = Kind::KeyDown;
    uint64_t frame = 0;  // Engine::frame_count() when the call was made
    std::string key;
    glm::vec2 point{0.0f};  // [Units: window pixels] except PadMove
    glm::vec2 screen{0.0f};  // the window's size [Units: pixels]
    float amount = 0;
    bool right = false;
    bool direct = false;

    bool operator==(const JournalEvent&) const = default;
};

class InputJournal {
public:
    virtual ~InputJournal() = default;
    // One call reached the game; `event.frame` is not yet set.
    virtual void report(JournalEvent event) = 0;
};

// The journal that hears every report from now on (nullptr: none).
void set_input_journal(InputJournal* journal);
// Reports `event` to the journal, if one listens.
void journal_input(const JournalEvent& event);

// Makes the call `event` stands for again: on `input` for PlayerInput events, on KeyState,
// on the ad service, or on the engine (the background). An event of a service that has not
// started does nothing.
void replay_input(const JournalEvent& event, PlayerInput& input, const Engine& engine);

}  // namespace wp
