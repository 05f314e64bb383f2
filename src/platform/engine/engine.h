// Engine: owns the scenes, the time and the frame; one exists at a time, reached as
// Engine::current() (Engine::exists() tells whether one does).
//
// One frame, in order:
//   1. platform events: app pause/resume, input, and every completion posted by other
//      threads (post_to_main_thread) — game code never runs on another thread
//   2. scene changes asked for during the previous frame
//   3. start() of every running component that has not run it yet
//   4. fixed steps of 0.02 s of game time, as many as game time has advanced:
//      fixed_update(), then the collision step
//   5. update()
//   6. timed routines whose wait is over resume; scheduled operations that are due run
//   7. late_update()
//   8. destruction asked for during the frame
// The windowed front end then draws; headless runs skip that.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/engine/random.h"
#include "platform/engine/scene.h"

namespace wp {

class Component;
class GameObject;
class FrameLists;
class RoutineScheduler;
class InvokeQueue;

class Engine {
public:
    explicit Engine(uint64_t seed = 0);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The running engine. Calling it with no engine alive is a programming error.
    static Engine& current();
    static bool exists();

    // Build list ------------------------------------------------------------------------

    // Appends a scene to the build list; its index is its position.
    void add_scene(std::string name, SceneBuilder builder);
    // Index of a scene in the build list, or -1.
    int build_index_of(std::string_view name) const;
    const std::string& scene_name_at(int build_index) const;
    int scene_count() const { return static_cast<int>(build_list_.size()); }

    // Scene changes (carried out at the start of the next frame) ------------------------

    // Replaces the open scenes with `name`. A name not in the build list loads nothing and
    // writes an error line.
    void load_scene(std::string_view name);
    void load_scene(int build_index);
    // Builds `name` beside the open scenes.
    void load_scene_additive(std::string_view name);
    // The scene that direct loads opened last (nullptr before the first load).
    Scene* active_scene() const { return active_; }
    // Build index of the active scene, or -1 when none is open.
    int active_scene_build_index() const;
    // Every loaded scene, the survivors' scene included.
    std::vector<Scene*> loaded_scenes() const;
    // Moves `object`'s root to the scene of objects that survive scene changes.
    void dont_destroy_on_load(GameObject* object);
    // True when a scene load has been asked for and not yet carried out.
    bool scene_change_pending() const { return !pending_loads_.empty(); }
    // True while objects are being destroyed (a destroy carried out, a scene unloading).
    bool tearing_down() const { return teardown_depth_ > 0; }

    // Objects ---------------------------------------------------------------------------

    // Creates an object in the active scene (or under `parent`, in the parent's scene).
    GameObject* create_object(std::string name, GameObject* parent = nullptr);
    // Builds a copy of `tpl` in the active scene at a position and rotation.
    GameObject* instantiate(const ObjectTemplate& tpl, const glm::vec3& position = glm::vec3(0),
                            const glm::quat& rotation = glm::quat(1, 0, 0, 0),
                            GameObject* parent = nullptr);
    // Asks for destruction at the end of the frame.
    void destroy(GameObject* object);
    void destroy(Component* component);
    // The first object with this name that is active in the hierarchy, in any loaded scene.
    GameObject* find_object(std::string_view name) const;
    // The first object with this tag that is active in the hierarchy, in any loaded scene.
    GameObject* find_object_with_tag(std::string_view tag) const;
    // The first running component of type T in any loaded scene.
    template <class T>
    T* find_component() const {
        for (Scene* s : loaded_scenes())
            if (T* t = s->find_component<T>()) return t;
        return nullptr;
    }

    // Holds back every awake (and first enable) of components added until the matching
    // end_awake_batch(); builders and templates use it so designer fields are set first.
    void begin_awake_batch() { ++awake_batch_depth_; }
    void end_awake_batch();

    // Frame -----------------------------------------------------------------------------

    // Runs one frame whose real length is `delta` seconds. [Units: s] [Limit: >= 0]
    void run_frame(double delta);
    // Runs frames of `delta` until game time has advanced by `seconds` (or a quit).
    void run_for(double seconds, double delta = 1.0 / 60.0);
    // The app is paused while it is in the background or something covers it (a
    // full-screen ad), as a phone stops a game then: the pause (true) goes to every running
    // component's on_application_pause when the first of those begins, the resume (false)
    // when the last ends (phase 1 of the next frame). While the app is paused (from the frame
    // after the pause to the frame after the resume) game time stands still; real time,
    // posted completions and the frame systems go on.
    //
    // The app went to the background (true: a phone's home button, a minimised window) or
    // came back to the front (false). Repeating the current state changes nothing.
    void set_application_paused(bool paused);
    // A full-screen screen of `by` (one cover per name, e.g. an ad service's network name)
    // went up over the game (true) or closed (false). Two covers up at once keep the app
    // paused until both have closed.
    void set_application_covered(std::string_view by, bool covered);
    bool application_paused() const { return application_paused_; }
    // Whether the app is in the background now (set_application_paused), covers aside.
    bool application_in_background() const { return in_background_; }
    // Real time that passed while the app was not in the background; what a phone's
    // services count, since they stop with the app. [Units: s]
    double foreground_real_time() const { return foreground_real_time_; }
    // Queues `fn` to run on the main thread in phase 1 of the next frame. Thread-safe.
    void post_to_main_thread(std::function<void()> fn);
    // Engine-side systems that run once per step beside the components: the collision
    // step (after each fixed step's fixed_update) and the crowd (after update()).
    enum class SystemPhase { AfterFixedUpdate, AfterUpdate };
    void add_system(SystemPhase phase, std::function<void()> step);
    // Calls on_gui() of every running component (windowed front ends, after drawing).
    void run_gui();

    void quit() { quit_requested_ = true; }
    bool quit_requested() const { return quit_requested_; }

    Random& random() { return random_; }

    // Services: one object of type T per engine (a physics world, a navigation mesh),
    // created on first use and destroyed with the engine after every scene has unloaded.
    // The registry behind each service's own X::current() / X::find(); callers reach a
    // service through those, never through these.
    template <class T>
    T& service() {
        for (const auto& s : services_)
            if (auto* t = dynamic_cast<Holder<T>*>(s.get())) return t->value;
        services_.push_back(std::make_unique<Holder<T>>());
        return static_cast<Holder<T>*>(services_.back().get())->value;
    }
    // The service of type T if it exists, else nullptr (does not create it).
    template <class T>
    T* find_service() {
        for (const auto& s : services_)
            if (auto* t = dynamic_cast<Holder<T>*>(s.get())) return &t->value;
        return nullptr;
    }

    // Time ------------------------------------------------------------------------------
    // Game time advances by each frame's delta times the global time scale; real time by
    // the delta alone. A time scale of 0 freezes game time (and every wait counted in it),
    // not real time.

    // Game seconds since the engine started. [Units: s]
    double game_time() const { return game_time_; }
    // Real seconds since the engine started, unaffected by the time scale.
    double real_time() const { return real_time_; }
    // Game seconds of this frame (or of the current fixed step inside fixed_update).
    float delta_time() const { return in_fixed_step_ ? fixed_delta_time() : delta_; }
    // Real seconds of this frame.
    float unscaled_delta_time() const { return unscaled_delta_; }
    // Length of one fixed step of game time. [Units: s]
    static constexpr float fixed_delta_time() { return 0.02f; }
    // The global time scale. [Limit: >= 0]
    float time_scale() const { return time_scale_; }
    void set_time_scale(float scale) { time_scale_ = scale < 0 ? 0 : scale; }
    // Frames begun since the engine started (the first frame is 1).
    uint64_t frame_count() const { return frame_; }

    // Internals for components --------------------------------------------------------
    RoutineScheduler& routines() { return *routines_; }
    InvokeQueue& invokes() { return *invokes_; }
    void refresh_running(Component* component);
    void component_added(Component* component);
    void object_activity_changed(GameObject* object);

    // Runs `fn` with exceptions contained: one error line naming the hook and object.
    static void guarded(const char* hook, const Component* component,
                        const std::function<void()>& fn);

private:
    struct ServiceBase {
        virtual ~ServiceBase() = default;
    };
    template <class T>
    struct Holder : ServiceBase {
        T value;
    };

    struct SceneEntry {
        std::string name;
        SceneBuilder build;
    };
    struct PendingLoad {
        int build_index;
        bool additive;
    };

    GameObject* find_active(const std::function<bool(const GameObject&)>& match) const;
    void carry_out_scene_changes();
    void queue_pause_change();
    void open_scene(int build_index, bool additive);
    void unload_scene(Scene& scene);
    void run_starts();
    void carry_out_destruction();
    void destroy_now(GameObject* object);
    void destroy_component_now(Component* component, bool erase_from_object);
    void stop_running(Component* component);
    void set_subtree_scene(GameObject* object, Scene* scene);

    std::vector<std::unique_ptr<ServiceBase>> services_;
    std::vector<SceneEntry> build_list_;
    std::vector<std::unique_ptr<Scene>> scenes_;  // open scenes, survivors' scene first
    Scene* survivors_ = nullptr;
    Scene* active_ = nullptr;
    std::vector<PendingLoad> pending_loads_;

    std::unique_ptr<FrameLists> lists_;
    std::unique_ptr<RoutineScheduler> routines_;
    std::unique_ptr<InvokeQueue> invokes_;

    bool application_paused_ = false;  // as the components last heard it
    bool in_background_ = false;
    std::vector<std::string> covers_;  // names of the screens over the game now
    bool pause_queued_ = false;  // the state the last queued pause event announces
    int awake_batch_depth_ = 0;
    std::vector<std::weak_ptr<Component>> deferred_awakes_;
    std::vector<std::weak_ptr<GameObject>> pending_object_destroys_;
    std::vector<std::weak_ptr<Component>> pending_component_destroys_;

    std::mutex posted_mutex_;
    std::vector<std::function<void()>> posted_;
    std::vector<bool> pause_events_;
    std::vector<std::function<void()>> fixed_systems_;
    std::vector<std::function<void()>> update_systems_;

    Random random_;
    double game_time_ = 0;
    double real_time_ = 0;
    double foreground_real_time_ = 0;
    double fixed_accumulator_ = 0;
    float delta_ = 0;
    float unscaled_delta_ = 0;
    float time_scale_ = 1;
    uint64_t frame_ = 0;
    bool in_fixed_step_ = false;
    bool quit_requested_ = false;
    int teardown_depth_ = 0;  // destroy_now calls under way
};

}  // namespace wp
