// The one frame loop: every run (headless, paced, in a window) steps the engine here at the
// fixed 1/60 s and drives a front end through a few calls. What a particular run adds (an
// input script, a bot, a replay, a screenshot, a benchmark) comes in as hooks.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/player_input.h"
#include "platform/ui/ui_screen.h"

namespace wp {

class Engine;

// Every game frame lasts this long, whatever shows it.
inline constexpr double kFrameStep = 1.0 / 60.0;

// The keys a front end gives the free-flying camera instead of the character while it is on:
// W A S D (either case, as input scripts may write them) and the arrows.
bool is_free_camera_key(std::string_view name);

// What shows the game and gathers the player's input.
class FrontEnd {
public:
    virtual ~FrontEnd() = default;
    // Scripted input, handed over as the front end's own devices would bring it.
    virtual void feed(Engine& engine, const std::vector<InputEvent>& events) = 0;
    // Takes the device events of this frame; false when the player closed the front end.
    virtual bool events(Engine& engine) = 0;
    // How many game frames run before the next present (a paced front end asks the clock).
    virtual int frames_due() = 0;
    // The input gathered for the game and the screen it is laid out on.
    virtual PlayerInput& input() = 0;
    virtual UiScreen screen() const = 0;
    // Before each game frame: the gathered input goes to the game.
    virtual void apply_input(Engine& engine) = 0;
    // After the frame's steps: draws the latest state (`draw` false: only counts the frame).
    virtual void draw(Engine& engine, bool draw) = 0;
    // Shows what draw() made; the pause a paced front end takes between frames.
    virtual void present(bool drawn) = 0;
};

// Times of one loop pass, for a benchmark. [Units: s]
struct FramePassTimes {
    double steps = 0;
    double draw = 0;
    double total = 0;
};

enum class PassVerdict { GoOn, Done, Failed };

// What a run adds to the loop; every call has a default that changes nothing.
class FrameHook {
public:
    virtual ~FrameHook() = default;
    // At the start of a pass, before the front end takes its device events.
    virtual void before_events(Engine&, FrontEnd&) {}
    // Before each game frame, after the device events, before the input is applied.
    virtual void before_step(Engine&, FrontEnd&) {}
    // After each game frame.
    virtual void after_step(Engine&) {}
    // Whether this pass needs drawing (a capture draws only near its moment).
    virtual bool wants_drawing(const Engine&) const { return true; }
    // After drawing, before presenting (a capture reads the picture here): GoOn, or the run
    // ends, Done or Failed (with `error`).
    virtual PassVerdict on_drawn(Engine&, FrontEnd&, std::string*) { return PassVerdict::GoOn; }
    // After presenting: false ends the run.
    virtual bool after_pass(Engine&, const FramePassTimes&) { return true; }
};

enum class LoopEnd { Done, Failed };

// Runs passes until the game quits, the front end closes, a hook ends the run or, with
// `seconds` >= 0, that much game time has passed. A game frozen at time scale 0 never gets
// there: real time (ten times as much, plus a minute) bounds such a run. `step` runs one
// game frame of kFrameStep.
LoopEnd run_frame_loop(Engine& engine, const std::function<void(double)>& step, FrontEnd& front,
                       const std::vector<FrameHook*>& hooks, double seconds, std::string* error);

}  // namespace wp
