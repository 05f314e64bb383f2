/*
 * Runs coroutines as timed routines: start() binds a coroutine frame to a shared RoutineState and
 * steps it to its first wait, and run_due() steps it again in a later frame once that wait is
 * over. The awaiters record in the state what the routine waits for, and the scheduler reads it
 * from there. A parent awaiting a child is not polled; finish() resumes it when the child ends.
 * Finished states stay in routines_ until run_due() prunes them.
 */
#include "platform/engine/routine.h"

#include <algorithm>
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/engine.h"
#include "platform/engine/routine_scheduler.h"
#include "platform/store/debug_log.h"

namespace wp {

// Routine ---------------------------------------------------------------------------------

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (frame_) frame_.destroy();
        frame_ = std::exchange(other.frame_, {});
    }
    return *this;
}

// A frame still held here was never started or awaited, so its body has not run: initial_suspend()
// holds it at the start.
Routine::~Routine() {
    if (frame_) frame_.destroy();
}

// Returning normally lets the coroutine go on to its final suspend, so done() turns true, step()
// finishes it, and a parent awaiting it carries on.
void Routine::promise_type::unhandled_exception() {
    std::string where = state && state->owner ? " (in a routine of " + state->owner->name() + ")"
                                              : std::string(" (in a routine)");
    try {
        throw;
    } catch (const std::exception& e) {
        log_error(std::string(e.what()) + where);
    } catch (...) {
        log_error("unknown exception" + where);
    }
}

std::suspend_always Routine::promise_type::yield_value(std::any value) {
    state->last_value = std::move(value);
    state->wait = RoutineState::Wait::Frame;
    state->suspended_frame = Engine::current().frame_count();
    return {};
}

Routine::ChildAwaiter Routine::operator co_await() && {
    return ChildAwaiter{release(), nullptr};
}

bool Routine::ChildAwaiter::await_suspend(Frame parent) {
    const std::shared_ptr<RoutineState>& parent_state = parent.promise().state;
    if (parent_state->stopped) {
        // A routine stopped while it ran (it deactivated its own object, say) starts nothing.
        child.destroy();
        child = {};
        return true;
    }
    // start() already runs the child to its first wait, so the child can end, or stop the parent,
    // before this call returns.
    child_state = Engine::current().routines().start(parent_state->owner, child, parent_state);
    child = {};
    if (parent_state->stopped) return true;  // stopped meanwhile: stay suspended, then go
    // The child ended while the parent's wait was still Running, so finish() did not resume the
    // parent; returning false lets it run on.
    if (child_state->wait == RoutineState::Wait::Done) return false;
    parent_state->wait = RoutineState::Wait::Child;
    return true;
}

// The awaiter's share of the state keeps last_value readable after finish() has destroyed the
// child's frame.
std::any Routine::ChildAwaiter::await_resume() {
    return child_state ? child_state->last_value : std::any();
}

bool RoutineHandle::running() const {
    auto s = state_.lock();
    return s && s->wait != RoutineState::Wait::Done;
}

// Example: wait_seconds(3) at game time 10 sets wake_at to 13. Even a wait of 0 seconds lasts
// until a later frame, because run_due() skips a routine suspended in the current one.
void WaitAwaiter::await_suspend(Routine::Frame frame) const {
    RoutineState& s = *frame.promise().state;
    Engine& engine = Engine::current();
    s.suspended_frame = engine.frame_count();
    switch (kind) {
        case Kind::GameTime:
            s.wait = RoutineState::Wait::GameTime;
            s.wake_at = engine.game_time() + seconds;
            break;
        case Kind::RealTime:
            s.wait = RoutineState::Wait::RealTime;
            s.wake_at = engine.real_time() + seconds;
            break;
        case Kind::Frame:
            s.wait = RoutineState::Wait::Frame;
            break;
    }
}

// RoutineScheduler ------------------------------------------------------------------------

RoutineScheduler::~RoutineScheduler() {
    for (auto& s : routines_) {
        if (s->frame) s->frame.destroy();
        s->frame = {};
        s->wait = RoutineState::Wait::Done;
    }
}

std::shared_ptr<RoutineState> RoutineScheduler::start(Component* owner, Routine::Frame frame,
                                                      std::weak_ptr<RoutineState> parent) {
    auto state = std::make_shared<RoutineState>();
    state->frame = frame;
    state->owner = owner;
    state->parent = std::move(parent);
    // Must come before step(): the awaiters and yield_value() reach the state through the promise.
    frame.promise().state = state;
    routines_.push_back(state);
    ++owner->routine_count_;
    step(state);
    return state;
}

void RoutineScheduler::step(const std::shared_ptr<RoutineState>& state) {
    state->running = true;
    state->wait = RoutineState::Wait::Running;
    state->frame.resume();
    state->running = false;
    if (state->stopped || state->frame.done()) finish(state);
}

void RoutineScheduler::finish(const std::shared_ptr<RoutineState>& state) {
    // Keeps routine_count_ from being decremented twice for one routine.
    if (state->wait == RoutineState::Wait::Done && !state->frame) return;
    state->wait = RoutineState::Wait::Done;
    if (state->frame) {
        state->frame.destroy();
        state->frame = {};
    }
    --state->owner->routine_count_;
    if (state->stopped) return;
    // A parent that was waiting for this routine goes on at once.
    if (auto parent = state->parent.lock();
        parent && parent->wait == RoutineState::Wait::Child && !parent->stopped) {
        step(parent);
    }
}

void RoutineScheduler::stop(const std::shared_ptr<RoutineState>& state) {
    if (state->wait == RoutineState::Wait::Done) return;
    state->stopped = true;
    // A routine it is awaiting runs as part of it, so it goes too.
    if (state->wait == RoutineState::Wait::Child)
        for (const auto& s : std::vector(routines_))
            if (s->parent.lock() == state) stop(s);
    // A running routine is still inside resume(), where its frame must not be destroyed; step()
    // finishes it once resume() returns.
    if (!state->running) finish(state);
}

void RoutineScheduler::stop_owned_by(const Component* owner) {
    if (owner->routine_count_ == 0) return;
    const std::vector<std::shared_ptr<RoutineState>> owned = [&] {
        std::vector<std::shared_ptr<RoutineState>> v;
        for (const auto& s : routines_)
            if (s->owner == owner && s->wait != RoutineState::Wait::Done) v.push_back(s);
        return v;
    }();
    for (const auto& s : owned) stop(s);
}

void RoutineScheduler::run_due(uint64_t frame, double game_time, double real_time) {
    constexpr double kEpsilon = 1e-9;
    // Routines started during the pass are appended past n and have already run to their first
    // wait. Nothing is erased until the loop ends, so the indices hold.
    const size_t n = routines_.size();
    for (size_t i = 0; i < n; ++i) {
        // A copy of the pointer, since a routine started during step() can make routines_
        // reallocate.
        std::shared_ptr<RoutineState> s = routines_[i];
        if (s->wait == RoutineState::Wait::Done || s->stopped || s->suspended_frame >= frame)
            continue;
        bool due = false;
        switch (s->wait) {
            case RoutineState::Wait::Frame:
                due = true;
                break;
            case RoutineState::Wait::GameTime:
                // Example: with wake_at 3, a summed game time of 2.9999999999 counts as due now
                // instead of one frame later.
                due = game_time + kEpsilon >= s->wake_at;
                break;
            case RoutineState::Wait::RealTime:
                due = real_time + kEpsilon >= s->wake_at;
                break;
            default:
                break;
        }
        if (due) step(s);
    }
    std::erase_if(routines_, [](const auto& s) { return s->wait == RoutineState::Wait::Done; });
}

}  // namespace wp
