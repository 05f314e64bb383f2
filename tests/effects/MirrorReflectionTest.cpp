// MirrorReflection: the reflection matrix and plane of a water surface at height 2, the
// oblique projection that keeps only what is above the water, the shader's level of detail
// and the clamped opacity, the texture and camera it makes and destroys, and what the
// reflection camera does around its render.
#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <glm/gtc/matrix_transform.hpp>

#include "effects/MirrorReflection.h"
#include "effects/ReflectionCameraControl.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/visual.h"
#include "platform/graphics/camera.h"
#include "platform/graphics/material.h"
#include "platform/graphics/render_state.h"
#include "platform/graphics/shader.h"
#include "platform/graphics/skybox.h"
#include "platform/graphics/texture.h"
#include "platform/store/debug_log.h"
#include "support/Frame.h"

namespace {

// Divides by w to get normalised device coordinates, where z = -1 is the near plane. The point
// must not lie in the camera's own plane, where w is 0.
glm::vec3 project(const glm::mat4& clip_from_world, const glm::vec3& world) {
    const glm::vec4 c = clip_from_world * glm::vec4(world, 1.0f);
    return glm::vec3(c) / c.w;
}

// A water surface at height 2 (normal up) with its material on the Visual, and a main
// camera at (0, 5, -10) looking along +Z, tilted down a little.
struct Water {
    wp::Engine engine{1};
    wp::LogCapture log;
    // The four levels are the ones the mirror picks from: 100 as a base, 100 more with reflection
    // on, and 50 more when the opacity is below 1.
    std::shared_ptr<wp::Shader> shader =
        std::make_shared<wp::Shader>("Water", std::vector<int>{100, 150, 200, 250});
    std::shared_ptr<wp::Material> material = std::make_shared<wp::Material>(shader);
    wp::GameObject* view = nullptr;
    wp::Camera* camera = nullptr;
    wp::GameObject* surface = nullptr;
    MirrorReflection* mirror = nullptr;

    // Without a camera, view and camera stay null, so a test that passes false must not touch
    // them.
    explicit Water(bool with_camera = true) {
        if (with_camera) {
            view = engine.create_object("Main");
            view->set_tag("MainCamera");
            view->transform().set_position({0, 5, -10});
            view->transform().set_rotation(glm::angleAxis(glm::radians(10.0f), glm::vec3(1, 0, 0)));
            camera = view->add_component<wp::Camera>();
        }
        surface = engine.create_object("WaterSurface");
        // The reflection camera masks this layer out, which keeps the water from being drawn into
        // its own reflection.
        surface->set_layer(MirrorReflection::WaterLayer);
        surface->transform().set_position({0, 2, 0});
        surface->add_component_with<wp::Visual>([this](wp::Visual& v) {
            v.shape = wp::VisualShape::Plane;
            v.material = material;
        });
        // No oceanMaterial is set here, so the mirror works on the material of the Visual added
        // just before it.
        mirror = surface->add_component<MirrorReflection>();
    }

    // Steps the engine by one fixed frame. The mirror does its work inside this step, so fields
    // changed by a test take effect at the next call.
    void frame() { engine.run_frame(kFrame); }
};

TEST(MirrorReflection, TheWaterAtHeightTwoMirrorsACameraAtFiveToMinusPointEight) {
    // The frame step's plane for a surface at 2 with the 0.1 clip offset.
    glm::mat4 R(0.0f);
    // The plane is (normal, d) with dot(normal, p) + d = 0, so d is minus the height: -(2 + 0.1) =
    // -2.1. A point at y = 5 goes to 2 * 2.1 - 5 = -0.8.
    MirrorReflection::CalculateReflectionMatrix(R, {0, 1, 0, -2.1f});
    const glm::vec3 reflected = glm::vec3(R * glm::vec4(0, 5, 0, 1));
    EXPECT_NEAR(reflected.x, 0, 1e-6);
    EXPECT_NEAR(reflected.y, -0.8f, 1e-5);
    EXPECT_NEAR(reflected.z, 0, 1e-6);

    // Any plane: its points stay, its normal turns over, and twice is no change.
    const glm::vec3 n = glm::normalize(glm::vec3(0.3f, 0.9f, -0.2f));
    const glm::vec3 on_plane{1, 2, 3};
    // Choosing d = -dot(n, on_plane) makes the plane pass through that point. The normal has to be
    // of unit length, or the matrix would scale as well as reflect.
    MirrorReflection::CalculateReflectionMatrix(R, glm::vec4(n, -glm::dot(n, on_plane)));
    const glm::vec3 stays = glm::vec3(R * glm::vec4(on_plane, 1));
    EXPECT_NEAR(glm::length(stays - on_plane), 0, 1e-5);
    // With w = 0 the matrix's translation drops out, so this checks the turned direction alone.
    const glm::vec3 flipped = glm::vec3(R * glm::vec4(n, 0));
    EXPECT_NEAR(glm::length(flipped + n), 0, 1e-5);
    // A reflection is its own inverse, so the product must be the identity within rounding.
    const glm::mat4 twice = R * R;
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) EXPECT_NEAR(twice[c][r], c == r ? 1 : 0, 1e-5);
}

TEST(MirrorReflection, TheReflectionCameraSeesEachPointWhereTheViewSeesItsMirrorImage) {
    Water w;
    w.frame();
    wp::Camera* rc = w.mirror->reflection_camera();
    ASSERT_NE(rc, nullptr);
    for (const glm::vec3 p : {glm::vec3(0, 3, 10), glm::vec3(-4, 8, 25), glm::vec3(2, 2.5f, 5)}) {
        // Reflection about y = 2.1 turns y into 4.2 - y: 3 becomes 1.2, 8 becomes -3.8 and 2.5
        // becomes 1.7.
        const glm::vec3 mirrored{p.x, 4.2f - p.y, p.z};  // about y = 2.1
        const glm::vec3 a = glm::vec3(rc->world_to_camera_matrix() * glm::vec4(p, 1));
        // Equal camera-space positions mean that the reflection camera's view matrix is the main
        // view matrix applied after the reflection. Because the mirroring sits in the matrix, the
        // camera object's transform can stay at the unmirrored position.
        const glm::vec3 b = glm::vec3(w.camera->world_to_camera_matrix() * glm::vec4(mirrored, 1));
        EXPECT_NEAR(glm::length(a - b), 0, 1e-4) << p.y;
    }
    // The reflection camera's object keeps the view's position, turned by its heading.
    EXPECT_NEAR(glm::length(rc->transform().position() - glm::vec3(0, 5, -10)), 0, 1e-5);
    // Every layer bit is set except the water's.
    EXPECT_EQ(rc->culling_mask, ~(1u << MirrorReflection::WaterLayer));
}

TEST(MirrorReflection, TheObliqueNearPlaneIsTheWaterPlane) {
    Water w;
    w.frame();
    wp::Camera* rc = w.mirror->reflection_camera();
    ASSERT_NE(rc, nullptr);
    const glm::mat4 P = rc->projection_matrix();
    // Uses the reflection camera's own projection, whose near plane has been tilted onto the
    // water, together with its mirrored view matrix.
    const glm::mat4 clip_from_world = P * rc->world_to_camera_matrix();
    // On the plane (2 + 0.1): the near plane. Above: drawn. Below: cut away.
    for (const float x : {-6.0f, 0.0f, 3.0f})
        for (const float z : {8.0f, 20.0f, 60.0f}) {
            // The samples run from z = 8 to 60 while the view stands at z = -10 looking along +Z.
            // They are therefore in front of the camera with w positive, and the divide keeps the
            // order of depths: -1 on the plane, more above it, less below it.
            EXPECT_NEAR(project(clip_from_world, {x, 2.1f, z}).z, -1.0f, 1e-3) << x << "," << z;
            EXPECT_GT(project(clip_from_world, {x, 3.0f, z}).z, -1.0f);
            EXPECT_LT(project(clip_from_world, {x, 1.5f, z}).z, -1.0f);
        }
    // Only the third row changes: x, y and w come from the view's projection.
    const glm::mat4 view_p = w.camera->projection_matrix();
    // glm matrices are indexed column first, so r is the row, and row 2, which produces clip
    // depth, is the one left out. Keeping x, y and w equal to the view's is what lets the
    // reflection line up with the view's screen.
    for (int c = 0; c < 4; ++c)
        for (int r : {0, 1, 3}) EXPECT_FLOAT_EQ(P[c][r], view_p[c][r]);
}

TEST(MirrorReflection, LevelOfDetailFollowsTheSwitchAndTheClampedOpacity) {
    // One row of the table: the opacity and switch set before the frame, then the opacity left in
    // the component and the shader level expected after it.
    struct Case {
        float alpha;
        bool reflection;
        float stored;
        int lod;
    };
    // The level follows the clamped opacity: 1.5 becomes 1, which counts as opaque and gives 200
    // with reflection and 100 without. -0.2 becomes 0, which counts as translucent and gives 250
    // and 150.
    for (const Case& c :
         {Case{1.5f, true, 1, 200}, Case{1.5f, false, 1, 100}, Case{-0.2f, true, 0, 250},
          Case{-0.2f, false, 0, 150}, Case{0.7f, true, 0.7f, 250}, Case{1, true, 1, 200}}) {
        // A new scene for each case, so that no level or opacity carries over from the case
        // before.
        Water w;
        w.mirror->alpha = c.alpha;
        w.mirror->enableMirrorReflection = c.reflection;
        w.frame();
        // The clamped value is written back to the component's own field as well as to the
        // material.
        EXPECT_FLOAT_EQ(w.mirror->alpha, c.stored) << c.alpha;
        EXPECT_FLOAT_EQ(w.material->get_float("_Alpha"), c.stored) << c.alpha;
        EXPECT_EQ(w.shader->maximum_lod(), c.lod) << c.alpha << " " << c.reflection;
        EXPECT_EQ(w.shader->active_variant(), c.lod);
    }
}

// The level and the opacity must not depend on finding a main camera, while the texture, camera
// and matrix do. An opacity of 0.5 with reflection on by default gives 250.
TEST(MirrorReflection, WithoutACameraOnlyTheLevelOfDetailAndOpacityAreSet) {
    Water w(false);
    w.mirror->alpha = 0.5f;
    w.frame();
    EXPECT_EQ(w.shader->maximum_lod(), 250);
    EXPECT_FLOAT_EQ(w.material->get_float("_Alpha"), 0.5f);
    EXPECT_EQ(w.mirror->reflection_camera(), nullptr);
    // The texture is static and outlives a single Water, so this also relies on earlier tests
    // having left it null when their scenes went away.
    EXPECT_EQ(MirrorReflection::m_ReflectionTexture, nullptr);
    EXPECT_FALSE(w.material->has_texture("_ReflectionTex"));
    EXPECT_FALSE(w.material->has_matrix("_ProjMatrix"));
    EXPECT_EQ(w.log.error_count(), 0);
}

TEST(MirrorReflection, TheFirstStepMakesTheSharedTextureAndTheCamera) {
    Water w;
    // Set before the first step so that the new camera's depth can be compared with it: 3 - 1 = 2,
    // and the lower depth renders first.
    w.camera->depth = 3;
    w.frame();
    const auto texture = MirrorReflection::m_ReflectionTexture;
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->width, 512);
    EXPECT_EQ(texture->height, 512);
    EXPECT_EQ(texture->depth_bits, 16);
    EXPECT_TRUE(texture->power_of_two);
    EXPECT_FALSE(texture->saved_with_scene);
    EXPECT_TRUE(texture->created());
    // The names of the texture and the camera contain instance ids, so they have to be built here
    // at run time.
    EXPECT_EQ(texture->name, "__MirrorReflection" + std::to_string(w.mirror->instance_id()));
    EXPECT_EQ(w.material->get_texture("_ReflectionTex"), texture);

    wp::Camera* rc = w.mirror->reflection_camera();
    ASSERT_NE(rc, nullptr);
    EXPECT_EQ(rc->game_object()->name(), "Mirror Refl Camera id" +
                                             std::to_string(w.mirror->instance_id()) + " for " +
                                             std::to_string(w.camera->instance_id()));
    EXPECT_NE(rc->get_component<wp::Skybox>(), nullptr);
    EXPECT_NE(rc->get_component<ReflectionCameraControl>(), nullptr);
    EXPECT_FLOAT_EQ(rc->depth, 2);
    // It renders before the view, and its first render goes to its default target.
    EXPECT_EQ(wp::Camera::render_order().front(), rc);
    // The shared texture becomes the target when a render of this camera ends, so it is still null
    // here.
    EXPECT_EQ(rc->target_texture, nullptr);

    // Later steps reuse both.
    w.frame();
    EXPECT_EQ(MirrorReflection::m_ReflectionTexture, texture);
    EXPECT_EQ(w.mirror->reflection_camera(), rc);
}

TEST(MirrorReflection, DisablingDestroysTextureAndCameraAndEnablingMakesNewOnes) {
    Water w;
    w.frame();
    // Keeps the old texture object reachable after the static is cleared, so its state and id can
    // still be read below.
    const auto old_texture = MirrorReflection::m_ReflectionTexture;
    // The camera object is destroyed at a later frame step, and a handle can then be asked whether
    // the object is gone, where a raw pointer would dangle.
    const wp::Handle<wp::GameObject> old_camera = w.mirror->reflection_camera()->game_object();

    w.mirror->set_enabled(false);
    EXPECT_EQ(MirrorReflection::m_ReflectionTexture, nullptr);
    EXPECT_FALSE(old_texture->created());
    EXPECT_FALSE(old_camera->active_self());  // gone for the renderer at once
    EXPECT_EQ(w.mirror->reflection_camera(), nullptr);
    // The view's camera is the one left.
    EXPECT_EQ(wp::Camera::render_order().size(), 1u);
    // This step completes the destruction, and also shows that a disabled mirror does not create a
    // new texture.
    w.frame();
    EXPECT_EQ(old_camera.get(), nullptr);
    EXPECT_EQ(MirrorReflection::m_ReflectionTexture, nullptr);

    w.mirror->set_enabled(true);
    w.frame();
    ASSERT_NE(MirrorReflection::m_ReflectionTexture, nullptr);
    // Ids are compared to prove that a new texture was made, not the old one created again.
    EXPECT_NE(MirrorReflection::m_ReflectionTexture->id(), old_texture->id());
    ASSERT_NE(w.mirror->reflection_camera(), nullptr);
    EXPECT_NE(w.mirror->reflection_camera()->game_object(), nullptr);
    EXPECT_EQ(w.log.error_count(), 0);
}

TEST(MirrorReflection, SwitchingTheReflectionOffKeepsCameraAndTextureAndStopsTheUpdates) {
    Water w;
    w.frame();
    wp::Camera* rc = w.mirror->reflection_camera();
    const glm::mat4 before = rc->world_to_camera_matrix();
    w.mirror->enableMirrorReflection = false;
    // Moves the view so that an update would be bound to change the reflection matrix. The
    // unchanged matrix below therefore proves that the step was skipped.
    w.view->transform().set_position({3, 9, -12});
    w.frame();
    EXPECT_EQ(w.mirror->reflection_camera(), rc);
    EXPECT_NE(MirrorReflection::m_ReflectionTexture, nullptr);
    EXPECT_EQ(rc->world_to_camera_matrix(), before);
    EXPECT_EQ(w.shader->maximum_lod(), 100);
}

TEST(MirrorReflection, WaterSurfacesShareOneTexture) {
    Water w;
    auto other_material = std::make_shared<wp::Material>(w.shader);
    wp::GameObject* second = w.engine.create_object("OtherWater");
    // This surface has no Visual, so its material comes through oceanMaterial, set while the
    // component is being added.
    second->add_component_with<MirrorReflection>(
        [&](MirrorReflection& m) { m.oceanMaterial = other_material; });
    w.frame();
    ASSERT_NE(MirrorReflection::m_ReflectionTexture, nullptr);
    EXPECT_EQ(w.material->get_texture("_ReflectionTex"), MirrorReflection::m_ReflectionTexture);
    EXPECT_EQ(other_material->get_texture("_ReflectionTex"), MirrorReflection::m_ReflectionTexture);
    // With two mirrors alive, the instance stays the one added first.
    EXPECT_EQ(MirrorReflection::instance(), w.mirror);
}

TEST(MirrorReflection, TheShaderMatrixMapsTheSurfaceToTheViewsScreen) {
    Water w;
    // An uneven scale makes a matrix that ignored the scale, or mixed up its axes, fail. The point
    // (0, 2, 6) is passed to the matrix as (0, 2, 24).
    w.surface->transform().set_local_scale({2, 1, 4});
    w.frame();
    const glm::mat4 M = w.material->get_matrix("_ProjMatrix");
    const glm::mat4 screen = w.camera->projection_matrix() * w.camera->world_to_camera_matrix();
    for (const glm::vec3 p : {glm::vec3(0, 2, 6), glm::vec3(-3, 2, 15), glm::vec3(5, 2, 30)}) {
        // The shader's point is the world point times the surface's scale.
        const glm::vec4 q = M * glm::vec4(p * glm::vec3(2, 1, 4), 1);
        const glm::vec3 ndc = project(screen, p);
        // Halving and adding 0.5 takes device coordinates from -1..1 to texture coordinates 0..1,
        // so the screen centre, 0, becomes 0.5.
        EXPECT_NEAR(q.x / q.w, ndc.x * 0.5f + 0.5f, 1e-4);
        EXPECT_NEAR(q.y / q.w, ndc.y * 0.5f + 0.5f, 1e-4);
    }
}

TEST(MirrorReflection, TheReflectionCameraCopiesTheViewsSky) {
    Water w;
    auto sky = std::make_shared<wp::Material>(nullptr, "Sky");
    auto* view_sky = w.view->add_component<wp::Skybox>();
    view_sky->material = sky;
    w.camera->far_clip_plane = 321;
    w.frame();
    auto* rc_sky = w.mirror->reflection_camera()->get_component<wp::Skybox>();
    EXPECT_TRUE(rc_sky->enabled());
    EXPECT_EQ(rc_sky->material, sky);
    EXPECT_FLOAT_EQ(w.mirror->reflection_camera()->far_clip_plane, 321);

    // The sky is copied again at a later step, not just when the camera is made: losing the view's
    // sky material must switch the reflection's sky off.
    view_sky->material = nullptr;
    w.frame();
    EXPECT_FALSE(rc_sky->enabled());
}

TEST(ReflectionCameraControl, InvertsCullingForItsRenderAndThenTargetsTheTexture) {
    Water w;
    w.frame();
    wp::Camera* rc = w.mirror->reflection_camera();
    // Calls the render hooks by hand. A mirrored view reverses the winding of triangles, so
    // culling has to be inverted while this camera draws.
    rc->render_begin();
    EXPECT_TRUE(wp::RenderState::invert_culling());
    rc->render_end();
    EXPECT_FALSE(wp::RenderState::invert_culling());
    EXPECT_EQ(rc->target_texture, MirrorReflection::m_ReflectionTexture);

    rc->render_begin();
    w.mirror->set_enabled(false);  // destroys the camera mid-render
    w.frame();
    // The culling flag is global. If destroying the camera before render_end left it set, every
    // later camera would draw with the wrong faces culled.
    EXPECT_FALSE(wp::RenderState::invert_culling());
}

}  // namespace
