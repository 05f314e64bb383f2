/*
 * Renders the scene mirrored in the water plane and hands the picture to the water material.
 * late_update drives it: it makes the camera and texture if missing, copies the view's settings,
 * sets a mirrored view matrix, and from that matrix derives the clip plane and the skewed
 * projection. The hidden camera draws later, with ReflectionCameraControl attached. The texture is
 * static and shared, while each component has its own camera.
 */
#include "effects/MirrorReflection.h"

#include <glm/gtc/matrix_transform.hpp>

#include "effects/ReflectionCameraControl.h"
#include "platform/engine/engine.h"
#include "platform/engine/euler_angles.h"
#include "platform/engine/visual.h"
#include "platform/graphics/camera.h"
#include "platform/graphics/material.h"
#include "platform/graphics/shader.h"
#include "platform/graphics/skybox.h"
#include "platform/graphics/texture.h"

std::shared_ptr<wp::RenderTexture> MirrorReflection::m_ReflectionTexture;
wp::StaticRef<MirrorReflection> MirrorReflection::_instance;

namespace {

// The shared texture lives for the run like any static; engine teardown empties it.
[[maybe_unused]] const bool kTextureReset = [] {
    wp::on_reset_statics([] { MirrorReflection::m_ReflectionTexture.reset(); });
    return true;
}();

}  // namespace

MirrorReflection* MirrorReflection::instance() {
    // A cached instance whose object is gone counts as none.
    if (!_instance.alive()) _instance = wp::Engine::current().find_component<MirrorReflection>();
    return _instance.get();
}

void MirrorReflection::awake() {
    if (oceanMaterial) return;
    if (const auto* visual = get_component<wp::Visual>()) oceanMaterial = visual->material;
}

void MirrorReflection::late_update() {
    // 1. Level of detail and opacity.
    int base = enableMirrorReflection ? 200 : 100;
    // Clamped before the comparison below. With the reflection on, 0.7 gives 200 + 50 = 250; with
    // it off, 150.
    if (alpha < 0) alpha = 0;
    if (alpha > 1) alpha = 1;
    if (alpha < 1) base += 50;
    if (oceanMaterial) {
        if (oceanMaterial->shader()) oceanMaterial->shader()->set_maximum_lod(base);
        oceanMaterial->set_float("_Alpha", alpha);
    }

    // 2-3. The reflection, when on and there is something to mirror into.
    if (!enableMirrorReflection) return;
    if (!cam) cam = wp::Camera::find();
    wp::Camera* view = cam.get();
    if (!oceanMaterial || view == nullptr) return;

    // 4-6.
    wp::Camera* reflection = nullptr;
    CreateMirrorObjects(*view, reflection);
    const glm::vec3 pos = transform().position();
    const glm::vec3 normal = transform().up();
    UpdateCameraModes(view, reflection);

    // 7-10. Mirror the view about the plane, lifted by the clip offset.
    const float d = -glm::dot(normal, pos) - m_ClipPlaneOffset;
    const glm::vec4 plane(normal, d);
    glm::mat4 R(0.0f);
    CalculateReflectionMatrix(R, plane);
    const glm::vec3 oldpos = view->transform().position();
    const glm::vec3 newpos = glm::vec3(R * glm::vec4(oldpos, 1.0f));
    // R acts first: world points are mirrored, then seen through the ordinary view. This must be
    // set before CameraSpacePlane reads the matrix back.
    reflection->set_world_to_camera_matrix(view->world_to_camera_matrix() * R);

    // 11-12. Nothing below the surface: the near plane becomes the water plane.
    const glm::vec4 clip = CameraSpacePlane(*reflection, pos, normal, 1.0f);
    glm::mat4 projection = view->projection_matrix();
    CalculateObliqueMatrix(projection, clip);
    reflection->set_projection_matrix(projection);

    // 13-14.
    reflection->culling_mask = m_ReflectLayers & ~(1u << WaterLayer);
    wp::Transform& rt = reflection->transform();
    rt.set_position(newpos);
    const glm::vec3 euler = wp::euler_from_quat(view->transform().rotation());
    rt.set_rotation(wp::quat_from_euler({0.0f, euler.y, euler.z}));
    rt.set_position(oldpos);

    // 15-16. What the water shader samples, and where: texture space of the main view.
    oceanMaterial->set_texture("_ReflectionTex", m_ReflectionTexture);
    // Scales by 0.5, then shifts by 0.5: after the perspective divide, -1 becomes 0 and 1 stays 1.
    const glm::mat4 S0 =
        glm::scale(glm::translate(glm::mat4(1.0f), glm::vec3(0.5f)), glm::vec3(0.5f));
    const glm::vec3 s = transform().lossy_scale();
    const glm::mat4 Sc = glm::scale(glm::mat4(1.0f), 1.0f / s);
    oceanMaterial->set_matrix("_ProjMatrix",
                              S0 * view->projection_matrix() * view->world_to_camera_matrix() * Sc);
}

// The shared texture goes even if other mirrors use it; the next of them to reach
// CreateMirrorObjects makes a new one.
void MirrorReflection::on_disable() {
    if (m_ReflectionTexture) {
        m_ReflectionTexture->release();
        m_ReflectionTexture.reset();
    }
    if (wp::Camera* reflection = m_ReflectionCamera.get()) {
        // Gone at once for everything that looks (the renderer, a later frame step); the
        // object itself goes with the frame's other destruction.
        wp::GameObject* object = reflection->game_object();
        object->set_active(false);
        wp::Engine::current().destroy(object);
    }
    m_ReflectionCamera.reset();
}

// Creates only what is missing, so it can run every frame, and leaves `reflectionCamera` non-null.
// An existing texture keeps the size it was made with.
void MirrorReflection::CreateMirrorObjects(wp::Camera& currentCamera,
                                           wp::Camera*& reflectionCamera) {
    if (!m_ReflectionTexture) {
        auto texture = std::make_shared<wp::RenderTexture>(m_TextureSize, m_TextureSize, 16);
        texture->name = "__MirrorReflection" + std::to_string(instance_id());
        texture->power_of_two = true;
        texture->saved_with_scene = false;
        texture->create();
        m_ReflectionTexture = std::move(texture);
    }

    reflectionCamera = m_ReflectionCamera.get();
    if (reflectionCamera == nullptr) {
        wp::GameObject* object = game_object()->scene()->create_object(
            "Mirror Refl Camera id" + std::to_string(instance_id()) + " for " +
            std::to_string(currentCamera.instance_id()));
        reflectionCamera = object->add_component<wp::Camera>();
        object->add_component<wp::Skybox>();
        reflectionCamera->set_enabled(true);
        m_ReflectionCamera = reflectionCamera;
        // Binds the texture after each render: the first render of a new camera goes to
        // the camera's default target.
        object->add_component<ReflectionCameraControl>();
    }

    // One below the view's depth, so that with cameras drawn in ascending depth the reflection is
    // ready before the water samples it.
    reflectionCamera->depth = currentCamera.depth - 1;
    reflectionCamera->field_of_view = currentCamera.field_of_view;
    wp::Transform& t = reflectionCamera->transform();
    t.set_position(transform().position());
    t.set_rotation(transform().rotation());
}

void MirrorReflection::UpdateCameraModes(wp::Camera* src, wp::Camera* dest) {
    if (dest == nullptr || src == nullptr) return;
    dest->clear_flags = src->clear_flags;
    dest->background_color = src->background_color;
    if (src->clear_flags == wp::CameraClearFlags::Skybox) {
        const auto* sky = src->get_component<wp::Skybox>();
        auto* mysky = dest->get_component<wp::Skybox>();
        if (mysky != nullptr) {
            if (sky == nullptr || !sky->material) {
                mysky->set_enabled(false);
            } else {
                mysky->set_enabled(true);
                mysky->material = sky->material;
            }
        }
    }
    dest->far_clip_plane = src->far_clip_plane;
    dest->near_clip_plane = src->near_clip_plane;
    dest->orthographic = src->orthographic;
    dest->field_of_view = src->field_of_view;
    dest->aspect = src->aspect;
    dest->orthographic_size = src->orthographic_size;
}

// Maps p to p - 2(n·p + w)n, which is a true mirror only for a normal of length 1. For normal (0,
// 1, 0) and w = -2.1, height 5 becomes 4.2 - 5 = -0.8: both are 2.9 from the plane.
void MirrorReflection::CalculateReflectionMatrix(glm::mat4& R, const glm::vec4& plane) {
    const float x = plane.x, y = plane.y, z = plane.z, w = plane.w;
    // glm indexes [column][row].
    R[0][0] = 1 - 2 * x * x;
    R[1][0] = -2 * x * y;
    R[2][0] = -2 * x * z;
    R[3][0] = -2 * w * x;

    R[0][1] = -2 * y * x;
    R[1][1] = 1 - 2 * y * y;
    R[2][1] = -2 * y * z;
    R[3][1] = -2 * w * y;

    R[0][2] = -2 * z * x;
    R[1][2] = -2 * z * y;
    R[2][2] = 1 - 2 * z * z;
    R[3][2] = -2 * w * z;

    R[0][3] = 0;
    R[1][3] = 0;
    R[2][3] = 0;
    R[3][3] = 1;
}

// The point is transformed with w = 1 and the normal with w = 0, so translation moves only the
// point. With the view 2.9 above the lifted plane, the mirrored camera is 2.9 below it, and the
// returned w is -2.9 for a sideSign of 1.
glm::vec4 MirrorReflection::CameraSpacePlane(const wp::Camera& c, const glm::vec3& pos,
                                             const glm::vec3& normal, float sideSign) const {
    const glm::vec3 offsetPos = pos + normal * m_ClipPlaneOffset;
    const glm::mat4 M = c.world_to_camera_matrix();
    const glm::vec3 cpos = glm::vec3(M * glm::vec4(offsetPos, 1.0f));
    glm::vec3 cn = glm::vec3(M * glm::vec4(normal, 0.0f));
    const float length = glm::length(cn);
    cn = length > 0.00001f ? cn / length : glm::vec3(0.0f);
    cn *= sideSign;
    return {cn.x, cn.y, cn.z, -glm::dot(cpos, cn)};
}

// Rewrites only the depth row, so x, y and the perspective divide stay as they were and the image
// still lines up with "_ProjMatrix". With depth running from -w to w, the near plane is where rows
// 2 and 3 add up to zero, and that sum becomes the scaled clip plane. P must be invertible.
void MirrorReflection::CalculateObliqueMatrix(glm::mat4& P, const glm::vec4& c) {
    // q is the camera-space point that P sends to the far plane, on the side the clip plane faces,
    // with a projected w of 1. The scaling below makes cp·q equal 2, so its new depth is 2 - 1 =
    // 1, exactly the far limit.
    const glm::vec4 q = glm::inverse(P) * glm::vec4(sgn(c.x), sgn(c.y), 1.0f, 1.0f);
    const glm::vec4 cp = c * (2.0f / glm::dot(c, q));
    // The third row (row 2) from the fourth (row 3); glm indexes [column][row].
    P[0][2] = cp.x - P[0][3];
    P[1][2] = cp.y - P[1][3];
    P[2][2] = cp.z - P[2][3];
    P[3][2] = cp.w - P[3][3];
}

// Zero stays 0, which centres q on an axis along which the clip plane does not tilt.
float MirrorReflection::sgn(float a) {
    if (a > 0.0f) return 1.0f;
    if (a < 0.0f) return -1.0f;
    return 0.0f;
}
