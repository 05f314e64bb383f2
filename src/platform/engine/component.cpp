/*
 * Holds the parts of a component that need the engine: ids, the default per-frame hooks, the
 * enabled flag, routines and named delayed calls. Routines and calls are handed to the current
 * engine's scheduler and queue with `this` as owner, which is how they are later found and
 * cancelled. Destruction shows here as a null object_ or a set destroyed_.
 */
#include "platform/engine/component.h"

#include "platform/engine/engine.h"
#include "platform/engine/handle.h"
#include "platform/engine/invoke_queue.h"
#include "platform/engine/routine_scheduler.h"
#include "platform/engine/static_ref.h"
#include "platform/store/debug_log.h"

namespace wp {

Component::~Component() = default;

// Ids count up from 1. The static initialiser registers the reset just once, on the first call;
// after a reset the next id is 1 again.
int Component::next_instance_id() {
    static int next = 0;
    static const bool registered = [] {
        on_reset_statics([] { next = 0; });
        return true;
    }();
    (void)registered;
    return ++next;
}

// The base per-frame hooks opt the component out of their list the first time they run, so
// a component pays only for the hooks it overrides.
void Component::fixed_update() {
    // An override that calls this base version clears the bit too and so gives up its later calls.
    hooks_ &= static_cast<uint8_t>(~kFixedUpdate);
}
void Component::update() {
    hooks_ &= static_cast<uint8_t>(~kUpdate);
}
void Component::late_update() {
    hooks_ &= static_cast<uint8_t>(~kLateUpdate);
}

Transform& Component::transform() const {
    if (object_ == nullptr)
        throw MissingReference("the transform of a destroyed component was used");
    return object_->transform();
}

const std::string& Component::name() const {
    static const std::string kNone;
    return object_ != nullptr ? object_->name() : kNone;
}

void Component::set_enabled(bool enabled) {
    if (enabled_ == enabled || destroyed_) return;
    enabled_ = enabled;
    // The flag is written first, so the engine sees the new value when it works out whether the
    // component runs.
    if (object_ != nullptr) Engine::current().refresh_running(this);
}

RoutineHandle Component::start_routine(Routine routine) {
    // enabled_ is not tested: a disabled component on an active object can still start routines.
    if (object_ == nullptr || !object_->active_in_hierarchy() || destroyed_) {
        log_error("a routine could not be started because '" + name() + "' is not active");
        return {};
    }
    Routine::Frame frame = routine.release();
    if (!frame) return {};
    return RoutineHandle(Engine::current().routines().start(this, frame));
}

void Component::stop_routine(const RoutineHandle& handle) {
    // The handle holds a weak reference, so one whose routine state is gone, or that belongs to
    // another component, is ignored.
    if (auto state = handle.state().lock(); state && state->owner == this)
        Engine::current().routines().stop(state);
}

void Component::stop_all_routines() {
    if (routine_count_ > 0) Engine::current().routines().stop_owned_by(this);
}

void Component::invoke(std::string name, double delay, std::function<void()> operation) {
    if (destroyed_) return;
    Engine& engine = Engine::current();
    // Due times are absolute game time: a delay of 0.5 at time 12 is due at 12.5. The 0 is the
    // interval of a call that does not repeat.
    engine.invokes().add(this, std::move(name), engine.game_time() + delay, 0,
                         std::move(operation));
}

void Component::invoke_repeating(std::string name, double delay, double interval,
                                 std::function<void()> operation) {
    if (destroyed_) return;
    constexpr double kMinimumInterval = 1.0 / 1000.0;
    // Zero and negative intervals become 0.001 s; a plain 0 would look the same as the single call
    // made by invoke().
    if (interval < kMinimumInterval) interval = kMinimumInterval;
    Engine& engine = Engine::current();
    engine.invokes().add(this, std::move(name), engine.game_time() + delay, interval,
                         std::move(operation));
}

void Component::cancel_invoke(std::string_view name) {
    Engine::current().invokes().cancel(this, name);
}

void Component::cancel_all_invokes() {
    Engine::current().invokes().cancel_all(this);
}

bool Component::is_invoking(std::string_view name) const {
    return Engine::current().invokes().pending(this, name);
}

}  // namespace wp
