/*
 * Keeps the tree of objects consistent: parent, child, scene and component links change together,
 * and the current Engine is then told what changed. Ownership runs downwards, through shared
 * pointers in the child and component lists, while parent and scene links are raw pointers. Once
 * an object is destroyed, changes to its activity, parent or components are refused.
 */
#include "platform/engine/game_object.h"

#include <algorithm>

#include "platform/engine/engine.h"
#include "platform/engine/scene.h"
#include "platform/store/debug_log.h"

namespace wp {

GameObject::GameObject(std::string name, Scene* scene) : name_(std::move(name)), scene_(scene) {}

GameObject::~GameObject() = default;

void GameObject::set_layer(int layer) {
    layer_ = std::clamp(layer, 0, 31);
}

void GameObject::set_active(bool active) {
    if (active_self_ == active || destroyed_) return;
    active_self_ = active;
    Engine::current().object_activity_changed(this);
}

void GameObject::set_parent(GameObject* parent, bool keep_world) {
    if (parent == parent_ || destroyed_) return;
    const glm::vec3 world_position = transform_.position();
    const glm::quat world_rotation = transform_.rotation();
    // Reaching this object on the way up from the new parent means a cycle. The check comes before
    // any link changes, so a refused move leaves the tree as it was.
    for (GameObject* p = parent; p != nullptr; p = p->parent_) {
        if (p == this) {
            log_error("'" + name_ + "' cannot become a child of its own descendant");
            return;
        }
    }
    // Keeps the object alive while it is in neither the old list nor the new one.
    std::shared_ptr<GameObject> self = shared_from_this();
    if (parent_ != nullptr) {
        std::erase(parent_->children_, self);
    } else if (scene_ != nullptr) {
        scene_->take_root(this);
    }
    parent_ = parent;
    if (parent != nullptr) {
        parent->children_.push_back(self);
        if (parent->scene_ != scene_) {
            // Children live in their parent's scene.
            std::vector<GameObject*> stack{this};
            while (!stack.empty()) {
                GameObject* o = stack.back();
                stack.pop_back();
                o->scene_ = parent->scene_;
                for (const auto& c : o->children_) stack.push_back(c.get());
            }
        }
    } else if (scene_ != nullptr) {
        scene_->add_root(self);
    }
    // The world values were read under the old parent, so they can only be written back once the
    // new link is in place.
    if (keep_world) {
        transform_.set_position(world_position);
        transform_.set_rotation(world_rotation);
    }
    Engine::current().object_activity_changed(this);
}

GameObject* GameObject::find_child(std::string_view path) const {
    const size_t slash = path.find('/');
    const std::string_view head = path.substr(0, slash);
    for (const auto& child : children_) {
        if (child->name_ != head) continue;
        if (slash == std::string_view::npos) return child.get();
        // For "a/b", a child "a" without a "b" does not end the search; a later sibling also named
        // "a" is still tried.
        if (GameObject* found = child->find_child(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

void GameObject::attach(std::shared_ptr<Component> component) {
    if (destroyed_) {
        log_error("a component cannot be added to the destroyed object '" + name_ + "'");
        return;
    }
    Component* raw = component.get();
    // Set before the engine hears of the component, so its owner is already known there.
    raw->object_ = this;
    components_.push_back(std::move(component));
    Engine::current().component_added(raw);
}

}  // namespace wp

namespace wp {

void set_active_if_present(const Handle<GameObject>& object, bool active) {
    if (GameObject* o = object.get()) o->set_active(active);
}

}  // namespace wp
