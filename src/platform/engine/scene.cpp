/*
 * Builds and searches the object tree of a scene. Ownership runs downwards: the scene holds its
 * roots and each parent its children through shared pointers, while callers get raw pointers.
 * Searches visit an object before its children and roots in list order, so with roots A (child C)
 * and B the order is A, C, B.
 */
#include "platform/engine/scene.h"

#include <algorithm>

#include "platform/engine/engine.h"

namespace wp {

GameObject* Scene::create_object(std::string name, GameObject* parent) {
    auto object = std::make_shared<GameObject>(std::move(name), this);
    GameObject* raw = object.get();
    if (parent != nullptr) {
        // The parent's scene wins over the scene this was called on, so a tree never spans two
        // scenes at creation.
        object->scene_ = parent->scene();
        object->parent_ = parent;
        parent->children_.push_back(std::move(object));
        raw->active_in_hierarchy_ = parent->active_in_hierarchy();
    } else {
        roots_.push_back(std::move(object));
    }
    return raw;
}

// Hands the scene's share of a root to the caller; nullptr when the object is not a root here.
std::shared_ptr<GameObject> Scene::take_root(GameObject* object) {
    auto it = std::find_if(roots_.begin(), roots_.end(),
                           [object](const auto& r) { return r.get() == object; });
    if (it == roots_.end()) return nullptr;
    std::shared_ptr<GameObject> taken = std::move(*it);
    roots_.erase(it);
    return taken;
}

namespace {

GameObject* find_in(const GameObject& object, const std::function<bool(const GameObject&)>& match,
                    bool active_only) {
    // Returning before the children are visited is what prunes the whole inactive subtree.
    if (active_only && !object.active_in_hierarchy()) return nullptr;
    if (match(object)) return const_cast<GameObject*>(&object);
    for (const auto& child : object.children())
        if (GameObject* found = find_in(*child, match, active_only)) return found;
    return nullptr;
}

}  // namespace

GameObject* Scene::find_first(const std::function<bool(const GameObject&)>& match,
                              bool active_only) const {
    for (const auto& root : roots_)
        if (GameObject* found = find_in(*root, match, active_only)) return found;
    return nullptr;
}

GameObject* Scene::find_object(std::string_view name) const {
    return find_first([name](const GameObject& o) { return o.name() == name; });
}

}  // namespace wp
