// Component: the unit of game behaviour. Game classes derive from it and override hooks.
//
// Lifecycle (see docs/architecture.md for the frame order):
//   awake()        once, when the component first finds its object active in the hierarchy
//                  (at once when added at run time; after the build when added by a scene
//                  builder or a template, so designer fields are set by then)
//   on_enable()    each time it starts running (right after awake the first time)
//   start()        once, before its first update
//   fixed_update() each fixed step of 0.02 s of game time
//   update()       each frame
//   late_update()  each frame, after routines and scheduled operations
//   on_disable()   each time it stops running, and before it is destroyed
//   on_destroy()   when it or its object is destroyed, or its scene unloads
// A component runs while it is enabled and its object is active in the hierarchy. An
// exception that escapes a hook is contained: one error line, the frame goes on.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/engine/routine.h"

namespace wp {

class GameObject;
class Transform;
class Engine;
class Collider;

class Component : public std::enable_shared_from_this<Component> {
public:
    Component() = default;
    virtual ~Component();
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    // Hooks. The per-frame ones cost nothing for components that do not override them.
    virtual void awake() {}
    virtual void on_enable() {}
    virtual void start() {}
    virtual void fixed_update();
    virtual void update();
    virtual void late_update();
    virtual void on_disable() {}
    virtual void on_destroy() {}
    // The app went to the background (true) or came back (false).
    virtual void on_application_pause(bool /*paused*/) {}
    // Windowed only: immediate-mode debug panels, drawn after the scene.
    virtual void on_gui() {}
    // Trigger contacts, from the collision step of each fixed step. Called on every running
    // component of both objects of a pair in which at least one collider is a trigger;
    // `other` is the collider of the other object.
    virtual void on_trigger_enter(Collider& /*other*/) {}
    virtual void on_trigger_stay(Collider& /*other*/) {}
    virtual void on_trigger_exit(Collider& /*other*/) {}

    // The object this component is on; nullptr once destroyed.
    GameObject* game_object() const { return object_; }
    // The object's transform. Throws MissingReference once the component is destroyed.
    Transform& transform() const;
    // The object's name (empty once destroyed).
    const std::string& name() const;
    // A number no other component created since the engine started has; names built from
    // it (a reflection camera's, a render texture's) tell the owners apart.
    int instance_id() const { return instance_id_; }

    bool enabled() const { return enabled_; }
    void set_enabled(bool enabled);
    // Enabled, on an object active in the hierarchy, and not destroyed.
    bool is_running() const { return running_; }
    bool destroyed() const { return destroyed_; }

    // Another component on the same object (the first of that type), or nullptr.
    template <class T>
    T* get_component() const;

    // Timed routines ------------------------------------------------------------------

    // Runs `routine` now up to its first wait. Logs an error and does nothing when the
    // object is not active in the hierarchy.
    RoutineHandle start_routine(Routine routine);
    void stop_routine(const RoutineHandle& handle);
    void stop_all_routines();

    // Scheduled operations by name ------------------------------------------------------
    // They count game time, survive disabling and deactivation, and end only when
    // cancelled or when the component is destroyed.

    // Runs `operation` once after `delay` seconds. [Units: s]
    void invoke(std::string name, double delay, std::function<void()> operation);
    // Runs `operation` after `delay` seconds, then every `interval` seconds.
    // [Units: s] [Limit: interval > 0; a smaller one is raised to one frame's worth]
    void invoke_repeating(std::string name, double delay, double interval,
                          std::function<void()> operation);
    // Cancels every pending call scheduled under `name` by this component.
    void cancel_invoke(std::string_view name);
    // Cancels every pending call of this component.
    void cancel_all_invokes();
    // True while a call scheduled under `name` by this component is pending.
    bool is_invoking(std::string_view name) const;

private:
    friend class GameObject;
    friend class Engine;
    friend class FrameLists;
    friend class RoutineScheduler;

    enum Hook : uint8_t { kFixedUpdate = 1, kUpdate = 2, kLateUpdate = 4 };

    GameObject* object_ = nullptr;
    bool enabled_ = true;
    bool running_ = false;
    bool awoken_ = false;
    bool started_ = false;
    bool destroyed_ = false;
    bool deferred_ = false;  // added inside an awake batch that has not ended yet
    // Per-frame hooks this component still takes part in; a base hook clears its bit the
    // first time it runs and the engine then drops the component from that list.
    uint8_t hooks_ = kFixedUpdate | kUpdate | kLateUpdate;
    int routine_count_ = 0;
    int32_t slots_[4] = {-1, -1, -1, -1};  // positions in the engine's per-phase lists
    int instance_id_ = next_instance_id();

    static int next_instance_id();
};

}  // namespace wp

#include "platform/engine/game_object.h"

template <class T>
T* wp::Component::get_component() const {
    return object_ != nullptr ? object_->get_component<T>() : nullptr;
}
