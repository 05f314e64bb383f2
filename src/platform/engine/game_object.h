// GameObject: a named node of a scene with a tag, a layer, an active flag, a parent,
// children, a transform and components.
//
// An object is active in the hierarchy when it and every parent are active. Objects are
// created through a Scene (builders) or the Engine (run time, into the active scene) and
// destroyed through Engine::destroy; code that keeps a reference to one holds a Handle.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/transform.h"

namespace wp {

class Component;
class Scene;
class Engine;

class GameObject : public std::enable_shared_from_this<GameObject> {
public:
    GameObject(std::string name, Scene* scene);
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    const std::string& name() const { return name_; }
    void set_name(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void set_tag(std::string tag) { tag_ = std::move(tag); }
    bool compare_tag(std::string_view tag) const { return tag_ == tag; }
    // [Limit: 0..31]; values outside are clamped.
    int layer() const { return layer_; }
    void set_layer(int layer);

    bool active_self() const { return active_self_; }
    bool active_in_hierarchy() const { return active_in_hierarchy_; }
    // Starts or stops every component on this object and below (see Component).
    void set_active(bool active);

    GameObject* parent() const { return parent_; }
    // Moves this object under `parent` (nullptr: to the scene's roots). The local
    // transform is kept, or with `keep_world` the world position and rotation.
    void set_parent(GameObject* parent, bool keep_world = false);
    const std::vector<std::shared_ptr<GameObject>>& children() const { return children_; }
    // A direct child by name, or a path of names separated by '/'. Inactive ones count.
    GameObject* find_child(std::string_view path) const;

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    Scene* scene() const { return scene_; }
    bool destroyed() const { return destroyed_; }

    // Adds a component. `init` (optional) runs before awake, so it can set designer
    // fields; inside a scene build or template every awake waits for the build's end.
    template <class T, class... Args>
    T* add_component(Args&&... args);
    template <class T, class Init>
    requires std::is_invocable_v<Init, T&> T* add_component_with(Init&& init);

    // The first component of type T on this object, or nullptr.
    template <class T>
    T* get_component() const;
    // The first component of type T on this object or below (depth first). Components on
    // objects inactive in the hierarchy count only with `include_inactive`.
    template <class T>
    T* get_component_in_children(bool include_inactive = false) const;
    template <class T>
    std::vector<T*> get_components_in_children(bool include_inactive = false) const;

    const std::vector<std::shared_ptr<Component>>& components() const { return components_; }

private:
    friend class Engine;
    friend class Scene;

    void attach(std::shared_ptr<Component> component);
    template <class T>
    void collect_in_children(std::vector<T*>& out, bool include_inactive, bool first_only) const;

    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool active_self_ = true;
    bool active_in_hierarchy_ = true;
    bool destroyed_ = false;
    bool pending_destroy_ = false;
    Scene* scene_;
    GameObject* parent_ = nullptr;
    std::vector<std::shared_ptr<GameObject>> children_;
    std::vector<std::shared_ptr<Component>> components_;
    Transform transform_{*this};
};

// An object's text form in the debug log is its name.
inline const std::string& to_log_text(const GameObject& object) {
    return object.name();
}

}  // namespace wp

#include "platform/engine/component.h"

template <class T, class... Args>
T* wp::GameObject::add_component(Args&&... args) {
    auto component = std::make_shared<T>(std::forward<Args>(args)...);
    T* raw = component.get();
    attach(std::move(component));
    return raw;
}

template <class T, class Init>
requires std::is_invocable_v<Init, T&> T* wp::GameObject::add_component_with(Init&& init) {
    auto component = std::make_shared<T>();
    init(*component);
    T* raw = component.get();
    attach(std::move(component));
    return raw;
}

template <class T>
T* wp::GameObject::get_component() const {
    for (const auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get()); t != nullptr && !c->destroyed()) return t;
    return nullptr;
}

template <class T>
void wp::GameObject::collect_in_children(std::vector<T*>& out, bool include_inactive,
                                         bool first_only) const {
    if (!include_inactive && !active_in_hierarchy_) return;
    for (const auto& c : components_) {
        if (auto* t = dynamic_cast<T*>(c.get()); t != nullptr && !c->destroyed()) {
            out.push_back(t);
            if (first_only) return;
        }
    }
    for (const auto& child : children_) {
        child->collect_in_children(out, include_inactive, first_only);
        if (first_only && !out.empty()) return;
    }
}

template <class T>
T* wp::GameObject::get_component_in_children(bool include_inactive) const {
    std::vector<T*> out;
    collect_in_children(out, include_inactive, true);
    return out.empty() ? nullptr : out.front();
}

template <class T>
std::vector<T*> wp::GameObject::get_components_in_children(bool include_inactive) const {
    std::vector<T*> out;
    collect_in_children(out, include_inactive, false);
    return out;
}

#include "platform/engine/handle.h"

namespace wp {

// Activates or deactivates the object when the handle holds one. An empty handle (a piece a
// scene left out, or one already destroyed) is passed over quietly, without the error line
// an operation through it writes.
void set_active_if_present(const Handle<GameObject>& object, bool active);

}  // namespace wp
