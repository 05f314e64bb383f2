#include "platform/engine/engine.h"

#include <algorithm>
#include <cassert>

#include "platform/engine/component.h"
#include "platform/engine/frame_lists.h"
#include "platform/engine/guarded.h"
#include "platform/engine/invoke_queue.h"
#include "platform/engine/routine_scheduler.h"
#include "platform/engine/static_ref.h"
#include "platform/store/debug_log.h"

namespace wp {
namespace {

Engine* g_current = nullptr;
constexpr double kFixedStep = 0.02;
constexpr double kEpsilon = 1e-9;
// More fixed steps than this in one frame means the game fell far behind; the rest is
// dropped rather than letting each frame cost more than the last.
constexpr int kMaxFixedStepsPerFrame = 10;

}  // namespace

void Engine::guarded(const char* hook, const Component* component,
                     const std::function<void()>& fn) {
    call_guarded(hook, component, fn);
}

Engine::Engine(uint64_t seed)
    : lists_(std::make_unique<FrameLists>()),
      routines_(std::make_unique<RoutineScheduler>()),
      invokes_(std::make_unique<InvokeQueue>()),
      random_(seed) {
    assert(g_current == nullptr && "one engine at a time");
    g_current = this;
    scenes_.push_back(std::make_unique<Scene>("DontDestroyOnLoad", -1));
    survivors_ = scenes_.front().get();
}

Engine::~Engine() {
    // Nothing may leave a destructor. Hooks are contained already; what is left is the
    // engine's own bookkeeping failing (out of memory) as it closes the scenes or clears
    // the static references: each is one error line, and the later steps still run. When
    // even the error line cannot be written, nothing more can be said.
    const auto step = [](const char* what, const auto& fn) noexcept {
        try {
            call_guarded(what, nullptr, fn);
        } catch (...) {
        }
    };
    // Unload everything while the engine is still current, so hooks can reach it.
    step("closing the scenes", [this] {
        for (auto it = scenes_.rbegin(); it != scenes_.rend(); ++it) unload_scene(**it);
        carry_out_destruction();
    });
    routines_.reset();
    invokes_.reset();
    // Services go after the scenes: components leave them in on_destroy.
    while (!services_.empty()) services_.pop_back();
    step("clearing the static references", [] { reset_statics(); });
    g_current = nullptr;
}

Engine& Engine::current() {
    assert(g_current != nullptr && "no engine is running");
    return *g_current;
}

bool Engine::exists() {
    return g_current != nullptr;
}

// Build list ---------------------------------------------------------------------------------

void Engine::add_scene(std::string name, SceneBuilder builder) {
    build_list_.push_back({std::move(name), std::move(builder)});
}

int Engine::build_index_of(std::string_view name) const {
    for (size_t i = 0; i < build_list_.size(); ++i)
        if (build_list_[i].name == name) return static_cast<int>(i);
    return -1;
}

const std::string& Engine::scene_name_at(int build_index) const {
    static const std::string kNone;
    if (build_index < 0 || build_index >= scene_count()) return kNone;
    return build_list_[static_cast<size_t>(build_index)].name;
}

// Scene changes ------------------------------------------------------------------------------

void Engine::load_scene(std::string_view name) {
    const int index = build_index_of(name);
    if (index < 0) {
        log_error("scene '" + std::string(name) +
                  "' cannot be loaded: it is not in the build list");
        return;
    }
    pending_loads_.push_back({index, false});
}

void Engine::load_scene(int build_index) {
    if (build_index < 0 || build_index >= scene_count()) {
        log_error("scene " + std::to_string(build_index) +
                  " cannot be loaded: the build list has no such index");
        return;
    }
    pending_loads_.push_back({build_index, false});
}

void Engine::load_scene_additive(std::string_view name) {
    const int index = build_index_of(name);
    if (index < 0) {
        log_error("scene '" + std::string(name) +
                  "' cannot be loaded: it is not in the build list");
        return;
    }
    pending_loads_.push_back({index, true});
}

int Engine::active_scene_build_index() const {
    return active_ != nullptr ? active_->build_index() : -1;
}

std::vector<Scene*> Engine::loaded_scenes() const {
    std::vector<Scene*> all;
    all.reserve(scenes_.size());
    for (const auto& s : scenes_) all.push_back(s.get());
    return all;
}

void Engine::carry_out_scene_changes() {
    if (pending_loads_.empty()) return;
    const std::vector<PendingLoad> loads = std::move(pending_loads_);
    pending_loads_.clear();
    for (const PendingLoad& load : loads) open_scene(load.build_index, load.additive);
}

void Engine::open_scene(int build_index, bool additive) {
    if (!additive) {
        // Survivors stay; every other open scene goes, additive ones included.
        while (scenes_.size() > 1) {
            unload_scene(*scenes_.back());
            scenes_.pop_back();
        }
        active_ = nullptr;
    }
    const SceneEntry& entry = build_list_[static_cast<size_t>(build_index)];
    scenes_.push_back(std::make_unique<Scene>(entry.name, build_index));
    Scene* scene = scenes_.back().get();
    if (!additive || active_ == nullptr) active_ = scene;
    begin_awake_batch();
    try {
        entry.build(*scene);
    } catch (const std::exception& e) {
        log_error("scene '" + entry.name + "' was not fully built: " + e.what());
    }
    end_awake_batch();
    log("scene " + entry.name + " opened" + (additive ? " beside the open scene" : ""));
}

void Engine::unload_scene(Scene& scene) {
    // Roots go in order. Taking each out of the list as it went (a search and an erase
    // per root) made closing a scene quadratic in its root count; instead a destroyed root
    // stays in the list as an empty husk (no name, no components, no children) until the
    // pass ends, so the on_destroy hooks of the roots before it still find the later ones
    // in place. An on_destroy may create objects in the scene as it goes (an effect left
    // behind): they join the end of the list and go in the same pass.
    scene.unloading_ = true;
    for (;;) {
        bool destroyed_any = false;
        for (size_t i = 0; i < scene.roots_.size(); ++i) {
            const std::shared_ptr<GameObject> root = scene.roots_[i];
            if (root->destroyed_) continue;
            destroy_now(root.get());
            destroyed_any = true;
        }
        std::erase_if(scene.roots_, [](const auto& root) { return root->destroyed_; });
        // A hook that moved a root out of the list mid-pass shifted the rest: go again for
        // what it skipped, but never loop for ever.
        if (scene.roots_.empty() || !destroyed_any) break;
    }
    scene.roots_.clear();
}

void Engine::dont_destroy_on_load(GameObject* object) {
    if (object == nullptr || object->destroyed()) return;
    GameObject* root = object;
    while (root->parent() != nullptr) root = root->parent();
    if (root->scene_ == survivors_) return;
    std::shared_ptr<GameObject> taken =
        root->scene_ != nullptr ? root->scene_->take_root(root) : nullptr;
    if (!taken) return;
    survivors_->add_root(std::move(taken));
    set_subtree_scene(root, survivors_);
}

void Engine::set_subtree_scene(GameObject* object, Scene* scene) {
    object->scene_ = scene;
    for (const auto& child : object->children_) set_subtree_scene(child.get(), scene);
}

// Objects ------------------------------------------------------------------------------------

GameObject* Engine::create_object(std::string name, GameObject* parent) {
    Scene* scene = parent != nullptr ? parent->scene() : active_;
    if (scene == nullptr) scene = survivors_;
    return scene->create_object(std::move(name), parent);
}

GameObject* Engine::instantiate(const ObjectTemplate& tpl, const glm::vec3& position,
                                const glm::quat& rotation, GameObject* parent) {
    begin_awake_batch();
    GameObject* object = create_object(tpl.name, parent);
    object->transform().set_position(position);
    object->transform().set_rotation(rotation);
    try {
        if (tpl.build) tpl.build(*object);
    } catch (const std::exception& e) {
        log_error("template '" + tpl.name + "' was not fully built: " + e.what());
    }
    end_awake_batch();
    return object;
}

void Engine::destroy(GameObject* object) {
    if (object == nullptr || object->destroyed_ || object->pending_destroy_) return;
    object->pending_destroy_ = true;
    pending_object_destroys_.push_back(object->weak_from_this());
}

void Engine::destroy(Component* component) {
    if (component == nullptr || component->destroyed()) return;
    pending_component_destroys_.push_back(component->weak_from_this());
}

namespace {

template <class Fn>
void for_each_object(const GameObject& object, Fn& fn) {
    fn(object);
    for (const auto& child : object.children()) for_each_object(*child, fn);
}

}  // namespace

void Engine::add_system(SystemPhase phase, std::function<void()> step) {
    (phase == SystemPhase::AfterFixedUpdate ? fixed_systems_ : update_systems_)
        .push_back(std::move(step));
}

GameObject* Engine::find_active(const std::function<bool(const GameObject&)>& match) const {
    for (const auto& scene : scenes_)
        if (GameObject* found = scene->find_first(match, true)) return found;
    return nullptr;
}

GameObject* Engine::find_object_with_tag(std::string_view tag) const {
    return find_active([tag](const GameObject& o) { return o.tag() == tag; });
}

GameObject* Engine::find_object(std::string_view name) const {
    return find_active([name](const GameObject& o) { return o.name() == name; });
}

void Engine::carry_out_destruction() {
    while (!pending_object_destroys_.empty() || !pending_component_destroys_.empty()) {
        const auto components = std::move(pending_component_destroys_);
        pending_component_destroys_.clear();
        for (const auto& weak : components)
            if (auto c = weak.lock()) destroy_component_now(c.get(), true);
        const auto objects = std::move(pending_object_destroys_);
        pending_object_destroys_.clear();
        for (const auto& weak : objects)
            if (auto o = weak.lock()) destroy_now(o.get());
    }
}

void Engine::destroy_now(GameObject* object) {
    if (object->destroyed_) return;
    std::shared_ptr<GameObject> keep = object->shared_from_this();
    ++teardown_depth_;
    struct Done {
        int& depth;
        ~Done() { --depth; }
    } done{teardown_depth_};

    // Everything in the subtree stops first, then everything is destroyed, so on_destroy
    // hooks find their neighbours stopped but still there. The list holds every object
    // alive until the end.
    std::vector<std::shared_ptr<GameObject>> subtree;
    auto collect = [&subtree](const GameObject& o) {
        subtree.push_back(const_cast<GameObject&>(o).shared_from_this());
    };
    for_each_object(*object, collect);
    for (const auto& o : subtree) {
        o->active_in_hierarchy_ = false;
        for (const auto& c : std::vector(o->components_)) {
            routines_->stop_owned_by(c.get());
            if (c->running_) stop_running(c.get());
        }
    }
    for (const auto& o : subtree)
        for (const auto& c : std::vector(o->components_)) destroy_component_now(c.get(), false);

    if (object->parent_ != nullptr) {
        std::erase(object->parent_->children_, keep);
        object->parent_ = nullptr;
    } else if (object->scene_ != nullptr && !object->scene_->unloading_) {
        object->scene_->take_root(object);  // an unloading scene drops its roots together
    }
    for (const auto& o : subtree) {
        o->destroyed_ = true;
        o->components_.clear();
        o->children_.clear();
    }
}

void Engine::destroy_component_now(Component* c, bool erase_from_object) {
    if (c->destroyed_) return;
    std::shared_ptr<Component> keep = c->shared_from_this();
    if (c->running_) stop_running(c);
    routines_->stop_owned_by(c);
    invokes_->cancel_all(c);
    if (c->awoken_) guarded("on_destroy", c, [c] { c->on_destroy(); });
    c->destroyed_ = true;
    routines_->stop_owned_by(c);
    invokes_->cancel_all(c);
    lists_->remove_everywhere(c);
    GameObject* object = c->object_;
    c->object_ = nullptr;
    if (erase_from_object && object != nullptr) std::erase(object->components_, keep);
}

// Lifecycle ----------------------------------------------------------------------------------

void Engine::component_added(Component* c) {
    if (awake_batch_depth_ > 0) {
        c->deferred_ = true;
        deferred_awakes_.push_back(c->weak_from_this());
        return;
    }
    refresh_running(c);
}

void Engine::end_awake_batch() {
    if (--awake_batch_depth_ > 0) return;
    // Take the batch out first: an awake that instantiates a template ends a nested batch,
    // which must wake only its own components, not the rest of this batch ahead of time.
    const std::vector<std::weak_ptr<Component>> batch = std::move(deferred_awakes_);
    deferred_awakes_.clear();
    for (const auto& weak : batch) {
        if (auto c = weak.lock()) {
            c->deferred_ = false;
            refresh_running(c.get());
        }
    }
}

void Engine::refresh_running(Component* c) {
    if (c->deferred_ || c->destroyed_ || c->object_ == nullptr) return;
    GameObject* object = c->object_;
    if (!c->awoken_ && object->active_in_hierarchy_) {
        c->awoken_ = true;
        guarded("awake", c, [c] { c->awake(); });
        if (c->destroyed_ || c->object_ == nullptr) return;
    }
    const bool should_run = object->active_in_hierarchy_ && c->enabled_ && !object->destroyed_;
    if (should_run && !c->running_) {
        c->running_ = true;
        if (!c->started_)
            lists_->add(c, FrameLists::kStart);
        else
            lists_->add_per_frame(c);
        guarded("on_enable", c, [c] { c->on_enable(); });
    } else if (!should_run && c->running_) {
        stop_running(c);
    }
}

void Engine::stop_running(Component* c) {
    c->running_ = false;
    lists_->remove_everywhere(c);
    guarded("on_disable", c, [c] { c->on_disable(); });
}

void Engine::object_activity_changed(GameObject* object) {
    const bool parent_active = object->parent_ == nullptr || object->parent_->active_in_hierarchy_;
    const bool now = object->active_self_ && parent_active && !object->destroyed_;
    if (now == object->active_in_hierarchy_) return;
    object->active_in_hierarchy_ = now;
    const auto components = object->components_;
    if (!now)
        for (const auto& c : components) routines_->stop_owned_by(c.get());
    for (const auto& c : components) refresh_running(c.get());
    const auto children = object->children_;
    for (const auto& child : children) object_activity_changed(child.get());
}

void Engine::run_starts() {
    lists_->begin_starts();
    while (Component* c = lists_->pop_start()) {
        c->started_ = true;
        guarded("start", c, [c] { c->start(); });
        if (c->running_) lists_->add_per_frame(c);
    }
    lists_->end_starts();
}

// Frame --------------------------------------------------------------------------------------

void Engine::post_to_main_thread(std::function<void()> fn) {
    std::lock_guard lock(posted_mutex_);
    posted_.push_back(std::move(fn));
}

void Engine::set_application_paused(bool paused) {
    in_background_ = paused;
    queue_pause_change();
}

void Engine::set_application_covered(std::string_view by, bool covered) {
    const auto found = std::find(covers_.begin(), covers_.end(), by);
    if (covered && found == covers_.end()) covers_.emplace_back(by);
    if (!covered && found != covers_.end()) covers_.erase(found);
    queue_pause_change();
}

void Engine::queue_pause_change() {
    // Only the first cause's start and the last one's end are news to the components: a
    // second ad's close must not resume the game under the first.
    const bool paused = in_background_ || !covers_.empty();
    if (paused == pause_queued_) return;
    pause_queued_ = paused;
    pause_events_.push_back(paused);
}

namespace {

template <class Fn>
void for_each_running_component(const std::vector<Scene*>& scenes, Fn fn) {
    std::vector<std::shared_ptr<Component>> running;
    auto collect = [&running](const GameObject& o) {
        for (const auto& c : o.components())
            if (c->is_running()) running.push_back(c);
    };
    for (Scene* s : scenes)
        for (const auto& root : s->roots()) for_each_object(*root, collect);
    for (const auto& c : running)
        if (c->is_running()) fn(c.get());
}

}  // namespace

void Engine::run_gui() {
    for_each_running_component(loaded_scenes(),
                               [](Component* c) { guarded("on_gui", c, [c] { c->on_gui(); }); });
}

void Engine::run_frame(double delta) {
    if (delta < 0) delta = 0;
    ++frame_;
    const double scale = application_paused_ ? 0.0 : time_scale_;
    unscaled_delta_ = static_cast<float>(delta);
    delta_ = static_cast<float>(delta * scale);
    real_time_ += delta;
    if (!in_background_) foreground_real_time_ += delta;
    game_time_ += delta * scale;

    // 1. Platform events and completions from other threads.
    std::vector<std::function<void()>> posted;
    {
        std::lock_guard lock(posted_mutex_);
        posted.swap(posted_);
    }
    for (const auto& fn : posted) guarded("a posted completion", nullptr, fn);
    const std::vector<bool> pauses = std::move(pause_events_);
    pause_events_.clear();
    for (const bool paused : pauses) {
        application_paused_ = paused;
        for_each_running_component(loaded_scenes(), [paused](Component* c) {
            guarded("on_application_pause", c, [c, paused] { c->on_application_pause(paused); });
        });
    }

    // 2. Scene changes.
    carry_out_scene_changes();

    // 3. First runs.
    run_starts();

    // 4. Fixed steps.
    fixed_accumulator_ += delta * scale;
    int steps = 0;
    in_fixed_step_ = true;
    while (fixed_accumulator_ + kEpsilon >= kFixedStep) {
        fixed_accumulator_ -= kFixedStep;
        if (++steps > kMaxFixedStepsPerFrame) continue;
        lists_->walk<Component::kFixedUpdate>(FrameLists::kFixed, "fixed_update",
                                              [](Component* c) { c->fixed_update(); });
        for (const auto& step : fixed_systems_) guarded("the collision step", nullptr, step);
    }
    in_fixed_step_ = false;

    // 5. Updates.
    lists_->walk<Component::kUpdate>(FrameLists::kUpdate, "update",
                                     [](Component* c) { c->update(); });
    for (const auto& step : update_systems_) guarded("a frame system", nullptr, step);

    // 6. Routines and scheduled operations.
    routines_->run_due(frame_, game_time_, real_time_);
    invokes_->run_due(game_time_);

    // 7. Late updates.
    lists_->walk<Component::kLateUpdate>(FrameLists::kLate, "late_update",
                                         [](Component* c) { c->late_update(); });

    // 8. Destruction.
    carry_out_destruction();
}

namespace {
constexpr double kMaxPausedSeconds = 600.0;  // [Units: s of real time]
}  // namespace

void Engine::run_for(double seconds, double delta) {
    const double game_target = game_time_ + seconds;
    const double real_target = real_time_ + seconds;
    while (!quit_requested_ && game_time_ + kEpsilon < game_target) {
        // A frozen game (time scale 0) would never reach its target: count real time then.
        if (time_scale_ == 0 && real_time_ + kEpsilon >= real_target) break;
        // A paused app resumes when its ad closes; one that never does gives up after the
        // longest an ad may stand.
        if (application_paused_ && real_time_ > real_target + kMaxPausedSeconds) break;
        run_frame(delta);
    }
}

}  // namespace wp
