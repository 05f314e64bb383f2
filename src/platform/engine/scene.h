// Scene: a set of root objects built by one builder of the build list.
//
// The build list gives every scene a name and an index (the start-up scene is 0). A direct
// load replaces the open scenes at the start of the next frame, keeping objects that asked
// to survive scene changes; an additive load builds a scene beside the open one.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/game_object.h"

namespace wp {

class Scene {
public:
    Scene(std::string name, int build_index) : name_(std::move(name)), build_index_(build_index) {}

    const std::string& name() const { return name_; }
    // Position in the build list; -1 for the scene of objects that survive scene changes.
    int build_index() const { return build_index_; }

    // Creates an object in this scene, as a root or under `parent`.
    GameObject* create_object(std::string name, GameObject* parent = nullptr);
    const std::vector<std::shared_ptr<GameObject>>& roots() const { return roots_; }

    // The first object with this name, depth first; inactive objects count.
    GameObject* find_object(std::string_view name) const;
    // The first object, depth first, for which `match` holds. With `active_only`, objects
    // inactive in the hierarchy (and everything below them) are passed over.
    GameObject* find_first(const std::function<bool(const GameObject&)>& match,
                           bool active_only = false) const;
    // The first component of type T in this scene, depth first.
    template <class T>
    T* find_component(bool include_inactive = false) const {
        for (const auto& root : roots_)
            if (T* t = root->get_component_in_children<T>(include_inactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> find_components(bool include_inactive = false) const {
        std::vector<T*> all;
        for (const auto& root : roots_) {
            std::vector<T*> some = root->get_components_in_children<T>(include_inactive);
            all.insert(all.end(), some.begin(), some.end());
        }
        return all;
    }

private:
    friend class Engine;
    friend class GameObject;

    void add_root(std::shared_ptr<GameObject> object) { roots_.push_back(std::move(object)); }
    std::shared_ptr<GameObject> take_root(GameObject* object);

    std::string name_;
    int build_index_;
    std::vector<std::shared_ptr<GameObject>> roots_;
    bool unloading_ = false;  // set while the engine closes it; it is not opened again
};

// Builds a scene's content: creates its objects and wires their components.
using SceneBuilder = std::function<void(Scene&)>;

// A template builds an object tree; instantiating it makes a copy in the active scene.
struct ObjectTemplate {
    std::string name;
    // Fills the new root object (components, children). Runs inside an awake batch, so
    // every awake of the copy runs after the whole tree is built.
    std::function<void(GameObject&)> build;

    explicit operator bool() const { return static_cast<bool>(build); }
};

}  // namespace wp
