// The graphics model the renderer reads: camera matrices and render order, material
// properties and shader variants by level of detail.
#include <memory>

#include <gtest/gtest.h>

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/graphics/camera.h"
#include "platform/graphics/material.h"
#include "platform/graphics/shader.h"
#include "platform/graphics/texture.h"

namespace {

// Takes a world point through the camera's view and projection matrices and divides by w, so that
// a test can compare it with the clip planes and the centre of the screen instead of with matrix
// entries. What the camera sees falls within -1..1 on each axis. The point must not lie level with
// the eye, where the w of a perspective projection is zero.
glm::vec3 ndc(const wp::Camera& c, const glm::vec3& world) {
    const glm::vec4 p = c.projection_matrix() * c.world_to_camera_matrix() * glm::vec4(world, 1);
    return glm::vec3(p) / p.w;
}

TEST(Camera, LooksAlongItsObjectsForwardWithDepthFromNearToFar) {
    wp::Engine engine;
    wp::GameObject* o = engine.create_object("View");
    o->transform().set_position({1, 2, 3});
    o->transform().set_rotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
    auto* c = o->add_component_with<wp::Camera>([](wp::Camera& cam) {
        cam.near_clip_plane = 0.5f;
        cam.far_clip_plane = 100;
    });
    // Forward is world +X: a point 10 m ahead is in front (camera space −Z), at the centre.
    const glm::vec4 ahead = c->world_to_camera_matrix() * glm::vec4(11, 2, 3, 1);
    EXPECT_NEAR(ahead.z, -10, 1e-4);
    EXPECT_NEAR(ndc(*c, {11, 2, 3}).x, 0, 1e-5);
    // The eye is at x = 1 and looks along +X, so the near plane is met at 1 + 0.5 = 1.5 (depth -1)
    // and the far one at 1 + 100 = 101 (depth 1).
    EXPECT_NEAR(ndc(*c, {1.5f, 2, 3}).z, -1, 1e-4);
    EXPECT_NEAR(ndc(*c, {101, 2, 3}).z, 1, 1e-4);
    // Its right (world −Z) is +x on the screen, up is +y.
    EXPECT_GT(ndc(*c, {11, 2, 0}).x, 0);
    EXPECT_GT(ndc(*c, {11, 4, 3}).y, 0);

    // Explicit matrices hold until reset.
    const glm::mat4 fixed(2.0f);
    c->set_world_to_camera_matrix(fixed);
    c->set_projection_matrix(fixed);
    // The move would change a view matrix derived from the transform, so the two checks below show
    // that a matrix set by hand wins over the object's pose.
    o->transform().set_position({0, 0, 0});
    EXPECT_EQ(c->world_to_camera_matrix(), fixed);
    EXPECT_EQ(c->projection_matrix(), fixed);
    c->reset_world_to_camera_matrix();
    c->reset_projection_matrix();
    EXPECT_NE(c->world_to_camera_matrix(), fixed);
    EXPECT_NE(c->projection_matrix(), fixed);
}

TEST(Camera, RenderOrderIsByDepthAndMainIsTheTaggedOne) {
    wp::Engine engine;
    auto add = [&](const char* name, float depth) {
        return engine.create_object(name)->add_component_with<wp::Camera>(
            [depth](wp::Camera& c) { c.depth = depth; });
    };
    wp::Camera* a = add("A", 0);
    wp::Camera* b = add("B", -1);
    wp::Camera* c = add("C", 0);
    // B leads with depth -1; A and C tie at 0 and keep the order in which they were created.
    EXPECT_EQ(wp::Camera::render_order(), (std::vector<wp::Camera*>{b, a, c}));
    EXPECT_EQ(wp::Camera::find(), nullptr);
    // C is last in the render order, so finding it shows that the tag decides and not the depth.
    c->game_object()->set_tag("MainCamera");
    EXPECT_EQ(wp::Camera::find(), c);
    c->set_enabled(false);
    EXPECT_EQ(wp::Camera::find(), nullptr);
    EXPECT_EQ(wp::Camera::render_order(), (std::vector<wp::Camera*>{b, a}));
}

TEST(Material, NamedPropertiesOfEachKindWithDefaultsForUnsetNames) {
    // The material has no shader, so its properties work without one to declare them.
    wp::Material m(nullptr);
    EXPECT_FALSE(m.has_float("_Alpha"));
    EXPECT_EQ(m.get_float("_Alpha"), 0);
    EXPECT_EQ(m.get_matrix("_ProjMatrix"), glm::mat4(1.0f));
    EXPECT_EQ(m.get_texture("_ReflectionTex"), nullptr);
    EXPECT_EQ(m.get_texture_scale("_MainTex"), glm::vec2(1));

    m.set_float("_Alpha", 0.5f);
    // A second value for the same name and kind replaces the first: 0.25 is read back below.
    m.set_float("_Alpha", 0.25f);
    m.set_color("_Color", {1, 0, 0, 1});
    m.set_vector("_Alpha", {1, 2, 3, 4});  // another kind, another name space
    auto texture = std::make_shared<wp::RenderTexture>(512, 512, 16);
    m.set_texture("_ReflectionTex", texture);
    m.set_main_texture_offset({0, 2});
    const glm::mat4 proj(3.0f);
    m.set_matrix("_ProjMatrix", proj);
    EXPECT_EQ(m.get_float("_Alpha"), 0.25f);
    EXPECT_EQ(m.get_color("_Color"), glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(m.get_vector("_Alpha"), glm::vec4(1, 2, 3, 4));
    EXPECT_EQ(m.get_texture("_ReflectionTex"), texture);
    EXPECT_EQ(m.main_texture_offset(), glm::vec2(0, 2));
    EXPECT_FALSE(m.has_texture("_MainTex"));  // an offset alone is no texture
    EXPECT_EQ(m.get_matrix("_ProjMatrix"), proj);
    EXPECT_TRUE(m.has_float("_Alpha") && m.has_color("_Color") && m.has_matrix("_ProjMatrix"));
}

TEST(Shader, TheVariantDrawnIsTheHighestAtOrBelowTheMaximum) {
    // The levels are given out of order to show that the shader sorts them, highest first.
    wp::Shader s("Water", {150, 100, 250, 200});
    EXPECT_EQ(s.variants(), (std::vector<int>{250, 200, 150, 100}));
    EXPECT_EQ(s.active_variant(), 250);  // no maximum
    for (const auto& [lod, variant] :
         {std::pair{250, 250}, {249, 200}, {200, 200}, {150, 150}, {120, 100}, {100, 100}}) {
        s.set_maximum_lod(lod);
        EXPECT_EQ(s.active_variant(), variant) << lod;
    }
    // 99 is below the lowest level, 100, so nothing qualifies and the result is empty instead of
    // the nearest variant.
    s.set_maximum_lod(99);
    EXPECT_FALSE(s.active_variant().has_value());
}

}  // namespace
