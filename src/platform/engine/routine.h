// Timed routines: C++20 coroutines owned by a component.
//
//     wp::Routine LoadingText::UpdateLoadingText() {
//         co_await wp::wait_seconds(3);      // game time: stands still at time scale 0
//         co_await wp::wait_real_seconds(1); // real time: runs on while the game is frozen
//         co_await wp::next_frame();
//         std::any v = co_await Other();     // runs Other to its end; v = its last co_yield
//         co_yield 42;                       // publishes a value, then waits one frame
//     }
//     start_routine(UpdateLoadingText());
//
// A routine runs at once when started, up to its first wait, and resumes in the routine
// phase of a later frame (never the frame it suspended in). Deactivating the owner's object
// stops the owner's routines; disabling the component alone does not. An exception that
// escapes a routine ends that routine with one error line.
#pragma once

#include <any>
#include <coroutine>
#include <cstdint>
#include <exception>
#include <memory>
#include <utility>

namespace wp {

class Component;
struct RoutineState;

// The return type of a routine function. Owning until handed to start_routine() or awaited.
class Routine {
public:
    struct promise_type;
    using Frame = std::coroutine_handle<promise_type>;

    struct promise_type {
        std::shared_ptr<RoutineState> state;

        Routine get_return_object() { return Routine(Frame::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
        std::suspend_always yield_value(std::any value);
    };

    Routine(Routine&& other) noexcept : frame_(std::exchange(other.frame_, {})) {}
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    // Awaiting a routine runs it (as a routine of the same owner) until it ends; the result
    // is the last value it yielded (empty if none).
    struct ChildAwaiter {
        Frame child;
        std::shared_ptr<RoutineState> child_state;
        bool await_ready() const noexcept { return false; }
        bool await_suspend(Frame parent);
        std::any await_resume();
    };
    ChildAwaiter operator co_await() &&;

    // Releases the coroutine frame to the caller (the scheduler).
    Frame release() { return std::exchange(frame_, {}); }

private:
    explicit Routine(Frame frame) : frame_(frame) {}
    Frame frame_;
};

// Identifies a started routine, for stop_routine(). Weak: stays valid after the routine ends.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::weak_ptr<RoutineState> state) : state_(std::move(state)) {}
    // True while the routine has not ended or been stopped.
    bool running() const;
    const std::weak_ptr<RoutineState>& state() const { return state_; }

private:
    std::weak_ptr<RoutineState> state_;
};

// Waits ---------------------------------------------------------------------------------

struct WaitAwaiter {
    enum class Kind { GameTime, RealTime, Frame } kind;
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Frame frame) const;
    void await_resume() const noexcept {}
};

// Waits `seconds` of game time. [Units: s]
inline WaitAwaiter wait_seconds(double seconds) {
    return {WaitAwaiter::Kind::GameTime, seconds};
}
// Waits `seconds` of real time, unaffected by the time scale. [Units: s]
inline WaitAwaiter wait_real_seconds(double seconds) {
    return {WaitAwaiter::Kind::RealTime, seconds};
}
// Waits until the next frame's routine phase.
inline WaitAwaiter next_frame() {
    return {WaitAwaiter::Kind::Frame, 0};
}

}  // namespace wp
