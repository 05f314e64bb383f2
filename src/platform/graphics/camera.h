// Camera: a view the renderer draws. Headless runs keep the state only; the windowed front
// end draws every running camera, each frame, in render_order() (lowest depth first): a
// camera with a target_texture into that texture, the others onto the screen, so cameras
// that fill textures (a reflection) are ready before the main camera samples them.
//
// Matrices follow the usual GL conventions, column vectors (M × p):
//   world_to_camera_matrix()  world → camera space, right-handed, the camera looking down
//                             −Z (the object's +Z forward becomes −Z); from the transform,
//                             unless set explicitly
//   projection_matrix()       camera space → clip space, depth −1..1 (near..far); from the
//                             field of view, aspect and planes, unless set explicitly
// A renderer draws a camera with projection_matrix() × world_to_camera_matrix().
//
// Around drawing a camera the renderer calls render_begin() and render_end(), which run the
// CameraRenderHooks of the components on the camera's object.
//
// The main camera (the one the player sees through) is reached as Camera::find(), nullptr
// while the scene has none.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

#include "platform/engine/component.h"

namespace wp {

class RenderTexture;
class Camera;

// What a camera clears its target to before drawing.
enum class CameraClearFlags {
    Skybox,  // the sky: the camera's Skybox material, or the renderer's own sky
    SolidColor,  // background_color
    Depth,  // depth only, the colour stays
    Nothing,
};

// Extra textures a camera renders for shaders (bit flags).
enum DepthTextureMode : uint32_t {
    DepthTextureNone = 0,
    DepthTextureDepth = 1,  // a depth texture of what the camera sees
    DepthTextureNormals = 2,  // depth and normals
};

// Implemented by components that act when their object's camera is drawn.
class CameraRenderHooks {
public:
    virtual void on_pre_render(Camera& /*camera*/) {}
    virtual void on_post_render(Camera& /*camera*/) {}

protected:
    ~CameraRenderHooks() = default;
};

class Camera : public Component {
public:
    float field_of_view = 60.0f;  // vertical [Units: degrees] [Limit: 0..180]
    float aspect = 16.0f / 9.0f;  // width / height; the front end sets the screen's
    float near_clip_plane = 0.1f;  // [Units: m] [Limit: > 0]
    float far_clip_plane = 700.0f;  // [Units: m] [Limit: > near]
    bool orthographic = false;
    float orthographic_size = 5.0f;  // half the view's height when orthographic [Units: m]
    // Render order: lower first. [Units: none]
    float depth = 0.0f;
    // Layers drawn (bit N = layer N).
    uint32_t culling_mask = 0xFFFFFFFFu;
    CameraClearFlags clear_flags = CameraClearFlags::Skybox;
    glm::vec4 background_color{0.19f, 0.30f, 0.47f, 1.0f};
    // None: the screen.
    std::shared_ptr<RenderTexture> target_texture;
    uint32_t depth_texture_mode = DepthTextureNone;

    glm::mat4 world_to_camera_matrix() const;
    // Set explicitly, the matrix stays until reset, whatever the transform does.
    void set_world_to_camera_matrix(const glm::mat4& matrix) { world_to_camera_ = matrix; }
    void reset_world_to_camera_matrix() { world_to_camera_.reset(); }
    glm::mat4 projection_matrix() const;
    // Set explicitly, the matrix stays until reset, whatever the fields say.
    void set_projection_matrix(const glm::mat4& matrix) { projection_ = matrix; }
    void reset_projection_matrix() { projection_.reset(); }

    bool renders_layer(int layer) const {
        return layer >= 0 && layer < 32 && (culling_mask & (1u << layer)) != 0;
    }

    // The main camera, the one the player sees through: the first running camera on an
    // object tagged "MainCamera", or nullptr.
    static Camera* find();
    // Every running camera, lowest depth first; equal depths in the order they started.
    static std::vector<Camera*> render_order();

    // The renderer, around drawing this camera: runs on_pre_render / on_post_render of the
    // running CameraRenderHooks on this object (contained like any hook).
    void render_begin();
    void render_end();

    void on_enable() override;
    void on_disable() override;

private:
    std::optional<glm::mat4> world_to_camera_;
    std::optional<glm::mat4> projection_;
};

}  // namespace wp
