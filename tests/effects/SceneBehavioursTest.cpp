// The small scene behaviours: the material cycler, the texture scroller, the bobbing boat,
// the depth-texture camera switch and the test scene's back button.
#include <algorithm>
#include <cmath>
#include <memory>

#include <gtest/gtest.h>

#include "core/SceneTable.h"
#include "effects/Boat.h"
#include "effects/Emissioncontrollerscript.h"
#include "effects/EnableCameraDepthInForward.h"
#include "effects/MaterialSwitch.h"
#include "platform/engine/engine.h"
#include "platform/engine/euler_angles.h"
#include "platform/engine/game_object.h"
#include "platform/engine/visual.h"
#include "platform/graphics/camera.h"
#include "platform/graphics/material.h"
#include "platform/store/debug_log.h"
#include "platform/ui/button_widget.h"
#include "platform/ui/scene_loader.h"
#include "scenes/GameRun.h"
#include "support/Frame.h"
#include "support/TempFolder.h"

namespace {

// Runs whole frames up to an absolute game time, not for a duration, and may end up to one frame
// past it. The 1e-9 keeps rounding in the summed time from causing an extra frame.
void run_until(wp::Engine& engine, double time) {
    while (engine.game_time() + 1e-9 < time) engine.run_frame(kFrame);
}

// Degrees in [0, 360) as a signed angle in (-180, 180].
float signed_degrees(float d) {
    // 357 becomes -3, while 180 stays 180.
    return d > 180 ? d - 360 : d;
}

// A scene with one Visual and a MaterialSwitch that drives it. The materials are named by their
// index, so a test can compare names instead of pointers, and a count of 0 gives the empty list.
struct Cycler {
    wp::Engine engine;
    wp::Visual* visual = nullptr;
    MaterialSwitch* cycler = nullptr;
    std::vector<std::shared_ptr<wp::Material>> materials;

    explicit Cycler(int count) {
        for (int i = 0; i < count; ++i)
            materials.push_back(std::make_shared<wp::Material>(nullptr, std::to_string(i)));
        wp::GameObject* o = engine.create_object("Lamp");
        visual = o->add_component<wp::Visual>();
        cycler = o->add_component_with<MaterialSwitch>([this](MaterialSwitch& s) {
            s.Materials = materials;
            s.Renderer = visual;
        });
    }
    // Returns "none" for a null material, which lets a test tell a cleared material from a named
    // one.
    std::string shown() const { return visual->material ? visual->material->name : "none"; }
};

TEST(MaterialSwitch, ThreeMaterialsTwoSecondsApartThenRoundAgain) {
    Cycler c(3);
    run_until(c.engine, 0.02);  // the first physics step
    EXPECT_EQ(c.shown(), "0");
    // The times lie 0.05 s either side of each change, at about 2, 4 and 6 seconds. They must
    // ascend, since the engine cannot run backwards, and the change near 6 wraps from material 2
    // to 0.
    for (const auto& [time, shown] :
         {std::pair{1.95, "0"}, {2.05, "1"}, {3.95, "1"}, {4.05, "2"}, {5.95, "2"}, {6.05, "0"}}) {
        run_until(c.engine, time);
        EXPECT_EQ(c.shown(), shown) << time;
    }
}

TEST(MaterialSwitch, OneMaterialIsSetAgainEachDelayAndAnEmptyListChangesNothing) {
    {
        Cycler one(1);
        run_until(one.engine, 0.02);
        EXPECT_EQ(one.shown(), "0");
        // Clearing the material makes the next assignment visible, since with one material the
        // name would otherwise read "0" throughout.
        one.visual->material = nullptr;  // someone else changed it
        run_until(one.engine, 1.9);
        // Still cleared just before the delay ends, so the material is not set again at every
        // frame.
        EXPECT_EQ(one.shown(), "none");
        run_until(one.engine, 2.1);
        EXPECT_EQ(one.shown(), "0");
        // The index after 0 wraps straight back to 0 in a list of one.
        EXPECT_EQ(one.cycler->shown_index(), 0);
    }
    Cycler none(0);
    auto kept = std::make_shared<wp::Material>(nullptr, "kept");
    none.visual->material = kept;
    // Three seconds go past the two-second delay, so both the first step and a later change have
    // had their chance to touch the Visual.
    run_until(none.engine, 3);
    EXPECT_EQ(none.visual->material, kept);
    // -1 means that no material has been shown yet.
    EXPECT_EQ(none.cycler->shown_index(), -1);
}

// The offset grows by 0.4 a second along y, so 5 * 0.4 = 2. It is not wrapped into 0..1, and x
// stays 0.
TEST(Emissioncontrollerscript, AfterFiveSecondsTheOffsetIsTwo) {
    wp::Engine engine;
    auto material = std::make_shared<wp::Material>(nullptr);
    engine.create_object("Stream")->add_component_with<Emissioncontrollerscript>(
        [&](Emissioncontrollerscript& e) { e.targetMaterial = material; });
    run_until(engine, 5);
    EXPECT_NEAR(material->main_texture_offset().x, 0, 1e-6);
    EXPECT_NEAR(material->main_texture_offset().y, 2, 1e-4);
}

TEST(Boat, RestingAtFourItBobsBetween38And42AndRollsThreeDegrees) {
    wp::Engine engine;
    wp::GameObject* o = engine.create_object("Boat");
    o->transform().set_position({5, 4, -3});
    // A heading other than zero shows that the roll is added to the boat's rotation and does not
    // replace it.
    o->transform().set_local_rotation(wp::quat_from_euler({0, 30, 0}));
    auto* boat = o->add_component<Boat>();
    // The resting height is taken from the transform by the end of this first frame, so the
    // position has to be set before it.
    engine.run_frame(kFrame);
    EXPECT_FLOAT_EQ(boat->orgY, 4);

    // The lows start above and the highs below any value the boat can reach, so the first sample
    // replaces them all.
    float low = 10, high = -10, least_roll = 10, most_roll = -10;
    // Both sines have a period of 2 pi seconds, so one full turn passes through the highest and
    // lowest points of the bob and the roll.
    const double period = 2 * 3.14159265358979;
    while (engine.game_time() < period) {
        engine.run_frame(kFrame);
        const float t = static_cast<float>(engine.game_time());
        const glm::vec3 p = o->transform().position();
        // At t = pi / 2 the sine is 1 and the height is 4 + 0.2 = 4.2.
        EXPECT_NEAR(p.y, 4 + 0.2f * std::sin(t), 1e-4);
        EXPECT_FLOAT_EQ(p.x, 5);
        EXPECT_FLOAT_EQ(p.z, -3);
        const glm::vec3 e = wp::euler_from_quat(o->transform().local_rotation());
        // The roll runs 1.5 radians ahead of the bob. Euler angles may come back as 357 for -3,
        // hence the signed form.
        EXPECT_NEAR(signed_degrees(e.z), 3 * std::sin(t + 1.5f), 1e-3);
        EXPECT_NEAR(e.y, 30, 1e-3);  // heading kept
        EXPECT_NEAR(signed_degrees(e.x), 0, 1e-3);
        low = std::min(low, p.y);
        high = std::max(high, p.y);
        least_roll = std::min(least_roll, signed_degrees(e.z));
        most_roll = std::max(most_roll, signed_degrees(e.z));
    }
    EXPECT_NEAR(low, 3.8f, 1e-3);
    EXPECT_NEAR(high, 4.2f, 1e-3);
    // Frames sample the curve at steps and may miss its exact peak, so the extremes get a wider
    // tolerance than the values along the way.
    EXPECT_NEAR(least_roll, -3, 1e-2);
    EXPECT_NEAR(most_roll, 3, 1e-2);
}

TEST(EnableCameraDepthInForward, AddsADepthTextureOnlyWhereThereIsNone) {
    wp::Engine engine;
    wp::LogCapture log;
    // Makes a camera that already has the given depth mode before EnableCameraDepthInForward is
    // added to the same object.
    auto with_mode = [&](uint32_t mode) {
        wp::GameObject* o = engine.create_object("Camera");
        auto* camera = o->add_component_with<wp::Camera>(
            [mode](wp::Camera& c) { c.depth_texture_mode = mode; });
        o->add_component<EnableCameraDepthInForward>();
        return camera;
    };
    wp::Camera* plain = with_mode(wp::DepthTextureNone);
    wp::Camera* normals = with_mode(wp::DepthTextureNormals);
    engine.create_object("NoCamera")->add_component<EnableCameraDepthInForward>();
    engine.run_frame(kFrame);
    EXPECT_EQ(plain->depth_texture_mode, wp::DepthTextureDepth);
    // A mode that is already set must be kept as it is, without the depth flag being added.
    EXPECT_EQ(normals->depth_texture_mode, wp::DepthTextureNormals);
    EXPECT_EQ(log.error_count(), 1);  // the one without a camera
}

TEST(backseen, TheBackButtonReturnsToTheTestBenchAtOnce) {
    TempFolder folder;
    wp::LogCapture log;
    GameRun run({folder.path(), "gpscene", 3});
    ASSERT_TRUE(run.ok()) << run.error();
    // The table's constants must agree with the engine's own scene order, because the active scene
    // is compared with them below.
    EXPECT_EQ(run.engine().build_index_of("AdsTesting"), SceneTable::AdsTestingIndex);
    EXPECT_EQ(run.engine().build_index_of("gpscene"), SceneTable::GpSceneIndex);
    run.frame(kFrame);
    wp::GameObject* button = run.engine().find_object("BackButton");
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->get_component<wp::ButtonWidget>()->click());
    // The scene change is checked after one more frame, not straight after the click.
    run.frame(kFrame);
    EXPECT_EQ(run.engine().active_scene()->name(), "AdsTesting");
    EXPECT_EQ(run.engine().active_scene_build_index(), SceneTable::AdsTestingIndex);
    // Directly: the bench's loader never showed its loading screen.
    const wp::SceneLoader* loader = run.engine().find_component<wp::SceneLoader>();
    ASSERT_NE(loader, nullptr);
    EXPECT_FALSE(loader->loading());
    EXPECT_EQ(log.error_count(), 0);
}

}  // namespace
