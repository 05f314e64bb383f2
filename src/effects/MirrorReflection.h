// Planar water reflection. A hidden second camera draws the scene mirrored about the water
// plane into one square texture, with its near plane replaced by the water plane so nothing
// below the surface shows; the water material samples that texture through "_ProjMatrix".
// The same component picks the water shader's level of detail: 200 with the reflection,
// 100 without, 50 more for translucent water (alpha below 1).
//
// Each frame, after every update (late_update), on the water object:
//   level of detail and "_Alpha"; then, with the reflection on and a camera: the reflection
//   camera follows `cam` mirrored, renders layers m_ReflectLayers without layer 4 (the
//   water's), and the material gets "_ReflectionTex" and "_ProjMatrix".
// The texture is shared by every MirrorReflection (the first one's size); the camera is
// this component's. Disabling destroys both; the next frame step makes new ones.
#pragma once

#include <cstdint>
#include <memory>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/engine/static_ref.h"
#include "platform/graphics/camera.h"

namespace wp {
class Material;
class RenderTexture;
}  // namespace wp

class MirrorReflection : public wp::Component {
public:
    // The layer the water is on; the reflection never draws it.
    static constexpr int WaterLayer = 4;

    // Layers the reflection camera draws (bit N = layer N).
    uint32_t m_ReflectLayers = 0xFFFFFFFFu;
    // The water material; unset, the material of the object's own Visual.
    std::shared_ptr<wp::Material> oceanMaterial;
    // The camera whose view is mirrored; unset, the main camera.
    wp::Handle<wp::Camera> cam;
    bool enableMirrorReflection = true;
    // Water opacity, clamped to 0..1 every frame.
    float alpha = 1;

    // The reflection image, shared by every MirrorReflection.
    static std::shared_ptr<wp::RenderTexture> m_ReflectionTexture;
    // The cached instance, or the first MirrorReflection of the open scenes (or nullptr).
    static MirrorReflection* instance();

    void awake() override;
    void late_update() override;
    void on_disable() override;

    // The hidden reflection camera, once made.
    wp::Camera* reflection_camera() const { return m_ReflectionCamera.get(); }

    // The steps of the construction.
    void CreateMirrorObjects(wp::Camera& currentCamera, wp::Camera*& reflectionCamera);
    static void UpdateCameraModes(wp::Camera* src, wp::Camera* dest);
    // The reflection about `plane` (n.x, n.y, n.z, w), points p on it having n·p + w = 0.
    static void CalculateReflectionMatrix(glm::mat4& reflectionMat, const glm::vec4& plane);
    // The plane through `pos` (moved m_ClipPlaneOffset along `normal`) in `c`'s camera
    // space, facing the side `sideSign` says.
    glm::vec4 CameraSpacePlane(const wp::Camera& c, const glm::vec3& pos, const glm::vec3& normal,
                               float sideSign) const;
    // Replaces the near plane of `projection` with `clipPlane` (camera space).
    static void CalculateObliqueMatrix(glm::mat4& projection, const glm::vec4& clipPlane);
    static float sgn(float a);

private:
    int m_TextureSize = 512;  // [Units: px]
    float m_ClipPlaneOffset = 0.1f;  // [Units: m]
    wp::Handle<wp::Camera> m_ReflectionCamera;

    static wp::StaticRef<MirrorReflection> _instance;
};
