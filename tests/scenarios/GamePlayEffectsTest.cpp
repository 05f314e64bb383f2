// The play scene's effects, headless: every water volume has a reflecting surface on the
// water layer, the view camera renders a depth texture, the boat bobs, the buoy blinks, the
// diagnostics answer their keys, and a reload of the scene makes the reflection afresh.
#include <gtest/gtest.h>

#include "effects/Boat.h"
#include "effects/FrameCount.h"
#include "effects/MaterialSwitch.h"
#include "effects/MirrorReflection.h"
#include "effects/TempCameraMove.h"
#include "platform/engine/visual.h"
#include "platform/graphics/camera.h"
#include "platform/graphics/material.h"
#include "platform/graphics/shader.h"
#include "platform/graphics/texture.h"
#include "platform/input/key_state.h"
#include "platform/store/prefs.h"
#include "support/PlayScene.h"

namespace {

class GamePlayEffects : public PlayScene {
protected:
    // The error lines but the character-kind line of the icon choice ("wolf") and the
    // tutorial's line on a visit after the first ("Tutroials inactive").
    std::string Errors() const {
        std::string all;
        for (const wp::LogLine& l : log.lines())
            if (l.level == wp::LogLevel::Error && l.text != "wolf" &&
                l.text != "Tutroials inactive")
                all += l.text + "\n";
        return all;
    }
};

TEST_F(GamePlayEffects, EachWaterHasAReflectingSurfaceDrawnOnce) {
    before_first_frame = [] { wp::Prefs::set_int("CurrentLevsls", 1); };  // two ponds
    Open();
    Frames(1);
    const auto mirrors = engine().active_scene()->find_components<MirrorReflection>();
    ASSERT_EQ(mirrors.size(), 2u);
    const auto texture = MirrorReflection::m_ReflectionTexture;
    ASSERT_NE(texture, nullptr);
    for (MirrorReflection* m : mirrors) {
        wp::GameObject* surface = m->game_object();
        EXPECT_EQ(surface->layer(), MirrorReflection::WaterLayer);
        EXPECT_TRUE(surface->compare_tag("Water"));
        EXPECT_TRUE(surface->get_component<wp::Visual>()->is_running());
        EXPECT_FALSE(surface->parent()->get_component<wp::Visual>()->enabled());
        ASSERT_NE(m->oceanMaterial, nullptr);
        EXPECT_EQ(m->oceanMaterial->shader()->name(), wp::shaders::Water);
        EXPECT_EQ(m->oceanMaterial->shader()->maximum_lod(), 250);  // translucent, reflecting
        EXPECT_EQ(m->oceanMaterial->get_texture("_ReflectionTex"), texture);
        EXPECT_NE(m->reflection_camera(), nullptr);
    }
    // Each surface has its own material and shader state; the image is shared.
    EXPECT_NE(mirrors[0]->oceanMaterial, mirrors[1]->oceanMaterial);
    EXPECT_NE(mirrors[0]->oceanMaterial->shader(), mirrors[1]->oceanMaterial->shader());
    wp::Camera* view = wp::Camera::find();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->depth_texture_mode, wp::DepthTextureDepth);
    EXPECT_EQ(wp::Camera::render_order().back(), view);
    EXPECT_EQ(Errors(), "");
}

TEST_F(GamePlayEffects, TheBoatBobsAndTheBuoyLampBlinks) {
    Open();
    wp::GameObject* boat = engine().find_object("Boat");
    ASSERT_NE(boat, nullptr);
    const float rest = boat->get_component<Boat>()->orgY;
    Run(1.5);
    EXPECT_NEAR(boat->transform().position().y, rest + 0.2f * std::sin(now()), 1e-3);
    auto* lamp = engine().find_object("BuoyLamp")->get_component<wp::Visual>();
    const std::string first = lamp->material->name;
    Run(1.0);
    EXPECT_NE(lamp->material->name, first);
}

TEST_F(GamePlayEffects, FunctionKeysOpenThePanelAndFlyTheViewCamera) {
    Open();
    wp::GameObject* panel = engine().active_scene()->find_object("WaterTuningPanel");
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->active_self());
    wp::KeyState::key_down("F4");
    wp::KeyState::key_up("F4");
    Frames(1);
    EXPECT_TRUE(panel->active_self());
    EXPECT_NE(panel->get_component<FrameCount>()->mirrorReflection.get(), nullptr);

    wp::GameObject* view = wp::Camera::find()->game_object();
    wp::KeyState::key_down("F5");
    Frames(1);
    wp::KeyState::key_up("F5");
    EXPECT_TRUE(view->get_component<TempCameraMove>()->enabled());
    const glm::vec3 from = view->transform().position();
    wp::KeyState::key_down("w");
    Frames(6);
    wp::KeyState::key_up("w");
    EXPECT_NEAR(glm::length(view->transform().position() - from), 20, 0.5f);
    EXPECT_EQ(Errors(), "");
}

TEST_F(GamePlayEffects, AReloadMakesTheReflectionAfresh) {
    Open();
    Frames(1);
    const uint64_t first = MirrorReflection::m_ReflectionTexture->id();
    engine().load_scene("GamePlay");
    Frames(2);
    ASSERT_NE(MirrorReflection::m_ReflectionTexture, nullptr);
    EXPECT_NE(MirrorReflection::m_ReflectionTexture->id(), first);
    EXPECT_EQ(wp::Camera::render_order().size(), 2u);  // the new reflection and the view
    EXPECT_EQ(Errors(), "");
}

}  // namespace
