/*
 * Drives the engine and a front end in passes: take device events, run the game frames that are
 * due, draw, let the hooks judge the picture, then present. Hooks are called in list order at each
 * stage and can end the run after drawing or after presenting. Quit requests are checked between
 * game frames, the run's length only between passes.
 */
#include "platform/frontend/frame_loop.h"

#include <chrono>

#include "platform/engine/engine.h"

namespace wp {
namespace {

using Clock = std::chrono::steady_clock;

double seconds_since(Clock::time_point t) {
    return std::chrono::duration<double>(Clock::now() - t).count();
}

// Where a run with a length ends: in game time, and in real time for a frozen game.
class RunEnd {
public:
    // Negative seconds switch the limit off. Example: 30 seconds from time 0 end at game time 30,
    // or at real time 30 * 10 + 60 = 360 if the game falls behind.
    RunEnd(const Engine& engine, double seconds)
        : on_(seconds >= 0),
          game_end_(engine.game_time() + seconds),
          real_end_(engine.real_time() + seconds * 10 + 60) {}
    bool reached(const Engine& engine) const {
        return on_ && (engine.game_time() + 1e-9 >= game_end_ || engine.real_time() >= real_end_);
    }

private:
    bool on_;
    double game_end_;
    double real_end_;
};

// One hook that declines is enough to skip drawing; with no hooks the pass is drawn.
bool every_hook_wants_drawing(const std::vector<FrameHook*>& hooks, const Engine& engine) {
    for (const FrameHook* h : hooks)
        if (!h->wants_drawing(engine)) return false;
    return true;
}

// The game frames due in this pass, each with its input; returns how long they took.
double run_steps(Engine& engine, const std::function<void(double)>& step, FrontEnd& front,
                 const std::vector<FrameHook*>& hooks) {
    const auto start = Clock::now();
    const int due = front.frames_due();
    for (int i = 0; i < due && !engine.quit_requested(); ++i) {
        // Hooks go first so that input they feed to the front end can still be applied to this
        // same frame.
        for (FrameHook* h : hooks) h->before_step(engine, front);
        front.apply_input(engine);
        step(kFrameStep);
        for (FrameHook* h : hooks) h->after_step(engine);
    }
    return seconds_since(start);
}

}  // namespace

// The match is exact: letters count in both cases, arrow names only as spelled here.
bool is_free_camera_key(std::string_view name) {
    for (std::string_view k :
         {"W", "A", "S", "D", "w", "a", "s", "d", "Up", "Down", "Left", "Right"})
        if (k == name) return true;
    return false;
}

LoopEnd run_frame_loop(Engine& engine, const std::function<void(double)>& step, FrontEnd& front,
                       const std::vector<FrameHook*>& hooks, double seconds, std::string* error) {
    const RunEnd end(engine, seconds);
    while (!engine.quit_requested() && !end.reached(engine)) {
        const auto pass_start = Clock::now();
        for (FrameHook* h : hooks) h->before_events(engine, front);
        if (!front.events(engine)) break;
        FramePassTimes times;
        times.steps = run_steps(engine, step, front, hooks);

        const bool drawn = every_hook_wants_drawing(hooks, engine);
        const auto draw_start = Clock::now();
        // Called even when nothing is to be drawn, because the front end still counts the frame.
        front.draw(engine, drawn);
        times.draw = seconds_since(draw_start);
        for (FrameHook* h : hooks) {
            // The first verdict other than GoOn ends the run at once: later hooks are not asked
            // and this picture is not presented.
            const PassVerdict verdict = h->on_drawn(engine, front, error);
            if (verdict == PassVerdict::Failed) return LoopEnd::Failed;
            if (verdict == PassVerdict::Done) return LoopEnd::Done;
        }
        front.present(drawn);
        times.total = seconds_since(pass_start);
        for (FrameHook* h : hooks)
            if (!h->after_pass(engine, times)) return LoopEnd::Done;
    }
    return LoopEnd::Done;
}

}  // namespace wp
