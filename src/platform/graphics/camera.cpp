/*
 * Keeps the running cameras in one shared list and computes the matrices they are drawn with.
 * Enabling a camera appends it and disabling removes it; the main-camera search and the draw order
 * both read that list. The calls before and after drawing share one guarded helper that runs the
 * hooks on the camera's object.
 */
#include "platform/graphics/camera.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/static_ref.h"

namespace wp {
namespace {

// Running cameras in the order they started.
std::vector<Camera*>& running_cameras() {
    static std::vector<Camera*> cameras;
    // Initialised on the first call only, so the clearing callback is registered once.
    static const bool registered = [] {
        on_reset_statics([] { cameras.clear(); });
        return true;
    }();
    (void)registered;
    return cameras;
}

template <class Hook>
void run_hooks(Camera& camera, const char* name, Hook hook) {
    GameObject* object = camera.game_object();
    if (object == nullptr) return;
    // Loops over a copy, so a hook that adds or removes components cannot invalidate the
    // iteration.
    for (const auto& c : std::vector(object->components())) {
        auto* hooks = dynamic_cast<CameraRenderHooks*>(c.get());
        if (hooks == nullptr || !c->is_running()) continue;
        Engine::guarded(name, c.get(), [&] { hook(*hooks); });
    }
}

}  // namespace

glm::mat4 Camera::world_to_camera_matrix() const {
    if (world_to_camera_) return *world_to_camera_;
    const Transform& t = transform();
    // Position and rotation only: the object's scale does not stretch the view. At the origin,
    // unrotated, a point at (0, 0, 5) maps to (0, 0, −5).
    const glm::mat4 camera_to_world =
        glm::translate(glm::mat4(1.0f), t.position()) * glm::mat4_cast(t.rotation());
    // The object looks along +Z; camera space looks along −Z.
    return glm::scale(glm::mat4(1.0f), glm::vec3(1, 1, -1)) * glm::inverse(camera_to_world);
}

glm::mat4 Camera::projection_matrix() const {
    if (projection_) return *projection_;
    if (orthographic) {
        // Half extents: size 5 at aspect 2 spans −10..10 across and −5..5 up.
        const float h = orthographic_size, w = orthographic_size * aspect;
        return glm::orthoRH_NO(-w, w, -h, h, near_clip_plane, far_clip_plane);
    }
    return glm::perspectiveRH_NO(glm::radians(field_of_view), aspect, near_clip_plane,
                                 far_clip_plane);
}

Camera* Camera::find() {
    for (Camera* c : running_cameras())
        if (c->game_object() != nullptr && c->game_object()->compare_tag("MainCamera")) return c;
    return nullptr;
}

std::vector<Camera*> Camera::render_order() {
    std::vector<Camera*> order = running_cameras();
    std::stable_sort(order.begin(), order.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    return order;
}

void Camera::render_begin() {
    run_hooks(*this, "on_pre_render", [this](CameraRenderHooks& h) { h.on_pre_render(*this); });
}

void Camera::render_end() {
    run_hooks(*this, "on_post_render", [this](CameraRenderHooks& h) { h.on_post_render(*this); });
}

void Camera::on_enable() {
    auto& cameras = running_cameras();
    // Erasing first keeps a camera from being listed twice if it is enabled again.
    std::erase(cameras, this);
    cameras.push_back(this);
}

void Camera::on_disable() {
    std::erase(running_cameras(), this);
}

}  // namespace wp
