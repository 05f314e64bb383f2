// The water tuning panel (FrameCount), the free-flying camera (TempCameraMove), the
// smoothed frame-rate text (ShowFPS) and the keys that switch them (DiagnosticKeys).
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "effects/DiagnosticKeys.h"
#include "effects/FrameCount.h"
#include "effects/MirrorReflection.h"
#include "effects/ShowFPS.h"
#include "effects/TempCameraMove.h"
#include "platform/actors/character_controller.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/graphics/camera.h"
#include "platform/graphics/frame_timing.h"
#include "platform/graphics/light.h"
#include "platform/graphics/material.h"
#include "platform/graphics/shader.h"
#include "platform/input/key_state.h"
#include "platform/store/debug_log.h"
#include "platform/ui/recording_gui.h"
#include "platform/ui/text_widget.h"
#include "support/Frame.h"

namespace {

// Compares by straight-line distance, so the tolerance bounds the whole error, not each component;
// a failure prints the actual vector a.
void expect_near(const glm::vec3& a, const glm::vec3& b, float tolerance = 1e-3f) {
    EXPECT_NEAR(glm::length(a - b), 0, tolerance) << a.x << "," << a.y << "," << a.z;
}

// A scene with a sun, a water surface with its reflection and material, a view camera and
// the tuning panel (its object inactive until `open()`).
struct Panel {
    wp::Engine engine{1};
    wp::LogCapture log;
    // These are the detail levels the reflection test tells apart: the limit is 250 with the
    // reflection on and 150 with it off.
    std::shared_ptr<wp::Shader> shader =
        std::make_shared<wp::Shader>("Water", std::vector<int>{100, 150, 200, 250});
    // Shares the shader above, so shader has to stay declared before water: members initialise in
    // declaration order, and this line would otherwise copy an unset pointer.
    std::shared_ptr<wp::Material> water = std::make_shared<wp::Material>(shader);
    wp::Light* sun = nullptr;
    MirrorReflection* mirror = nullptr;
    wp::GameObject* panel_object = nullptr;
    FrameCount* panel = nullptr;
    wp::RecordingGui gui;

    explicit Panel(bool with_mirror = true) {
        wp::GameObject* view = engine.create_object("View");
        view->set_tag("MainCamera");
        view->add_component<wp::Camera>();
        sun = engine.create_object("Sun")->add_component_with<wp::Light>([](wp::Light& l) {
            l.color = {0.9f, 0.8f, 0.7f, 1};
        });
        // Without a mirror the pointer stays null, and tests built that way must not read it.
        if (with_mirror)
            mirror = engine.create_object("Water")->add_component_with<MirrorReflection>(
                [this](MirrorReflection& m) { m.oceanMaterial = water; });
        panel_object = engine.create_object("Panel");
        // The object is switched off before the panel is added, so the first sample and the
        // reading of the sun's colour wait for open(), however many frames run earlier.
        panel_object->set_active(false);
        panel = panel_object->add_component_with<FrameCount>([this](FrameCount& f) {
            f.directLight = sun;
            f.oceanMat = water;
        });
    }
    void open() { panel_object->set_active(true); }
    // Runs the game update only. Drawing is a separate call, so a test decides which of the two
    // sees a change first.
    void frame(double delta = kFrame) { engine.run_frame(delta); }
    // One drawn frame of panels.
    void draw() {
        // Recording starts afresh on every draw, so labels() and calls_of() describe the latest
        // one and not a running total.
        gui.begin_frame();
        // The recorder receives the panel's calls only while this scope lives, so run_gui() has to
        // come before the end of the function.
        wp::Gui::Scope scope(gui);
        engine.run_gui();
    }
};

TEST(FrameCount, AtThirtyFramesASecondTheLabelSettlesAtThirtyOneSecondAfterStart) {
    Panel p;
    for (int i = 0; i < 45; ++i) p.frame(1.0 / 30);  // 1.5 s before the panel opens
    p.open();
    p.frame(1.0 / 30);
    // The first sample, taken at once, counts every frame since the engine started.
    EXPECT_FLOAT_EQ(p.panel->frameCount, 46);
    // Thirty frames of 1/30 s make up the one second between samples. The total goes from 46 to
    // 76, and the label shows the difference, 76 - 46 = 30.
    for (int i = 0; i < 30; ++i) p.frame(1.0 / 30);
    EXPECT_FLOAT_EQ(p.panel->frameCount, 30);
    EXPECT_EQ(p.panel->lastFrameCount, 76);
    EXPECT_EQ(p.panel->currenFrameCount, 76);
    p.draw();
    EXPECT_EQ(p.gui.labels().front(), "frame:30");
    ASSERT_TRUE(p.gui.calls().front().style.has_value());
    EXPECT_EQ(p.gui.calls().front().style->font_size, 25);
}

// Once presented() has been called, the panel counts those reports in place of game frames.
TEST(FrameCount, CountsDrawnFramesWhenTheFrontEndReportsThem) {
    Panel p;
    wp::FrameTiming::presented(1.0 / 30);
    p.open();
    p.frame();
    EXPECT_FLOAT_EQ(p.panel->frameCount, 1);
    for (int i = 0; i < 60; ++i) {
        p.frame();
        // Reports follow the frames with even i, 0 to 58, which makes 30 of them. All precede the
        // frame at i = 59 that completes the second, so the sample reads 30 although 60 game
        // frames ran.
        if (i % 2 == 0) wp::FrameTiming::presented(1.0 / 30);  // every other game frame drawn
    }
    EXPECT_FLOAT_EQ(p.panel->frameCount, 30);
}

TEST(FrameCount, ThePanelLaysOutItsControlsAndAppliesThemEveryFrame) {
    Panel p;
    p.open();
    p.frame();
    EXPECT_EQ(p.panel->lightColor, glm::vec4(0.9f, 0.8f, 0.7f, 1));  // taken from the sun
    p.draw();
    // The count reads 1 because only one frame has run since the engine started.
    const std::vector<std::string> labels{"frame:1",
                                          "press w,s,a,d to move.",
                                          "press UpArrow,LeftArrow,RightArrow,DownArrow to rotate.",
                                          "light red",
                                          "light green",
                                          "light blue",
                                          "Shore line intensity:",
                                          "alpha:",
                                          "Reflection intensity:"};
    EXPECT_EQ(p.gui.labels(), labels);
    // The bars come in the order red, green, blue, shore line, alpha, reflection intensity. The
    // drags below, and those in the other tests, address them by this index from 0 to 5.
    const auto bars = p.gui.calls_of(wp::GuiCall::Kind::Scrollbar);
    ASSERT_EQ(bars.size(), 6u);
    const float thumbs[] = {0.1f, 0.1f, 0.1f, 0.2f, 0.1f, 0.1f};
    const float rights[] = {1, 1, 1, 5, 1, 1};
    for (size_t i = 0; i < bars.size(); ++i) {
        EXPECT_FLOAT_EQ(bars[i].thumb_size, thumbs[i]) << i;
        EXPECT_FLOAT_EQ(bars[i].left, 0) << i;
        EXPECT_FLOAT_EQ(bars[i].right, rights[i]) << i;
        EXPECT_FLOAT_EQ(bars[i].width, 200) << i;
    }
    // Eight labels and five bars come before the toggle and take indices 0 to 12.
    EXPECT_EQ(p.gui.calls()[13].kind, wp::GuiCall::Kind::Toggle);  // after the alpha bar
    EXPECT_EQ(p.gui.calls()[13].text, "Mirror reflection");
    EXPECT_FLOAT_EQ(p.mirror->alpha, 0.7f);  // the panel's opacity, handed over

    // The player drags: red, shore line, reflection intensity.
    p.gui.drag_scrollbar(0, 0.25f);
    p.gui.drag_scrollbar(3, 2.5f);
    p.gui.drag_scrollbar(5, 0.9f);
    p.draw();
    p.frame();
    EXPECT_FLOAT_EQ(p.sun->color.r, 0.25f);
    // Green was not dragged, so it keeps the value taken from the sun; writing the colour back
    // must not disturb the other channels.
    EXPECT_FLOAT_EQ(p.sun->color.g, 0.8f);
    EXPECT_FLOAT_EQ(p.water->get_float("_ShoreLineIntensity"), 2.5f);
    EXPECT_FLOAT_EQ(p.water->get_float("_ReflectionIntensity"), 0.9f);
}

TEST(FrameCount, TurningTheReflectionOffHidesItsSliderAndLowersTheLevelOfDetail) {
    Panel p;
    p.open();
    p.frame();
    p.draw();
    p.frame();
    EXPECT_EQ(p.shader->maximum_lod(), 250);  // alpha 0.7 from the panel, reflection on
    p.gui.set_toggle("Mirror reflection", false);
    p.draw();
    // The draw itself clears the flag on the mirror. The shader's limit follows only with the next
    // frame.
    EXPECT_FALSE(p.mirror->enableMirrorReflection);
    p.frame();
    EXPECT_EQ(p.shader->maximum_lod(), 150);
    p.draw();
    // Only the reflection intensity bar has gone, six less one, and its label with it, which
    // leaves "alpha:" as the last.
    EXPECT_EQ(p.gui.calls_of(wp::GuiCall::Kind::Scrollbar).size(), 5u);
    EXPECT_EQ(p.gui.labels().back(), "alpha:");
}

TEST(FrameCount, WithoutAMirrorReflectionThePanelSaysSoAndKeepsItsOpacity) {
    Panel p(false);
    p.open();
    p.frame();
    EXPECT_EQ(p.panel->mirrorReflection.get(), nullptr);
    // Bar 4 is still the alpha bar without a mirror, and the value dragged stays in the panel as
    // there is nothing to hand it to.
    p.gui.drag_scrollbar(4, 0.4f);
    p.draw();
    EXPECT_EQ(p.gui.labels().back(), FrameCount::NoReflectionText);
    EXPECT_TRUE(p.gui.calls_of(wp::GuiCall::Kind::Toggle).empty());
    EXPECT_FLOAT_EQ(p.panel->alpha, 0.4f);
    p.frame();
    EXPECT_EQ(p.log.error_count(), 0);
}

// Each frame moves deltaTime a tenth of the way towards the frame's own length, so nine tenths of
// any excess remain.
TEST(ShowFPS, ConvergesToSixtyAndForgetsALongFrameATenthAFrame) {
    wp::Engine engine;
    wp::GameObject* o = engine.create_object("Fps");
    auto* text = o->add_component<wp::TextWidget>();
    auto* fps = o->add_component_with<ShowFPS>([text](ShowFPS& s) { s.fpsText = text; });
    // After 600 frames the starting error has shrunk by 0.9 to the power 600, far below the
    // tolerance.
    for (int i = 0; i < 600; ++i) engine.run_frame(kFrame);
    EXPECT_EQ(text->text(), "60");
    EXPECT_NEAR(fps->deltaTime, 1.0f / 60, 1e-6);

    engine.run_frame(0.5);  // one long frame
    float excess = fps->deltaTime - static_cast<float>(kFrame);
    // The long frame adds (0.5 - 1/60) * 0.1, about 0.0483 s, to the smoothed time.
    EXPECT_NEAR(excess, (0.5 - kFrame) * 0.1, 1e-5);
    for (int i = 0; i < 5; ++i) {
        engine.run_frame(kFrame);
        const float now = fps->deltaTime - static_cast<float>(kFrame);
        EXPECT_NEAR(now, excess * 0.9f, 1e-6);
        excess = now;
    }
    // The rate is rounded up. After five normal frames the excess is about 0.0285 s, so deltaTime
    // is about 0.0452 s, 1 / 0.0452 is about 22.1, and the text reads 23.
    EXPECT_EQ(text->text(), std::to_string(static_cast<int>(std::ceil(1.0 / fps->deltaTime))));
}

TEST(TempCameraMove, KeysMoveAlongTheObjectsOwnAxesAndCombine) {
    wp::Engine engine;
    wp::GameObject* o = engine.create_object("FreeCamera");
    // Turned 90° to the right: its forward is world +X, its right world -Z.
    o->transform().set_rotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
    o->add_component<TempCameraMove>();
    engine.run_frame(kFrame);

    wp::KeyState::key_down("w");
    // Key names match in either case: "D" has to work just as "w" does.
    wp::KeyState::key_down("D");
    for (int i = 0; i < 60; ++i) engine.run_frame(kFrame);
    // One second at 200 m/s along each of forward and right.
    expect_near(o->transform().position(), {200, 0, -200}, 0.05f);
    // Without this, w and D would still be held and would work against the s and a pressed next.
    wp::KeyState::release_all();

    wp::KeyState::key_down("s");
    wp::KeyState::key_down("a");
    for (int i = 0; i < 30; ++i) engine.run_frame(kFrame);
    // Half a second at 200 m/s takes 100 m off each axis. Two keys together are not slowed to a
    // common speed: each axis gets its full 200 m/s.
    expect_near(o->transform().position(), {100, 0, -100}, 0.05f);
}

TEST(TempCameraMove, ArrowsTiltAboutItsOwnSideAxisAndTurnAboutTheVertical) {
    wp::Engine engine;
    wp::GameObject* o = engine.create_object("FreeCamera");
    o->add_component<TempCameraMove>();
    engine.run_frame(kFrame);

    // Up for 1 s: 40° up.
    wp::KeyState::key_down("up");
    for (int i = 0; i < 60; ++i) engine.run_frame(kFrame);
    wp::KeyState::key_up("up");
    const float r = glm::radians(40.0f);
    expect_near(o->transform().forward(), {0, std::sin(r), std::cos(r)});

    // Right for 2.25 s: 90° about the world's vertical, the tilt kept.
    wp::KeyState::key_down("right");
    // 135 frames are 2.25 s, and at 40° a second that is 90°.
    for (int i = 0; i < 135; ++i) engine.run_frame(kFrame);
    wp::KeyState::key_up("right");
    expect_near(o->transform().forward(), {std::cos(r), std::sin(r), 0});
    EXPECT_NEAR(o->transform().right().y, 0, 1e-4);  // turning about the vertical never rolls

    // Down and left together undo both.
    wp::KeyState::key_down("down");
    wp::KeyState::key_down("left");
    // One second of both keys takes off the 40° of tilt and 40° of the turn. Left stays held for
    // the 75 frames after it, 1.25 s, for the remaining 50°.
    for (int i = 0; i < 60; ++i) engine.run_frame(kFrame);
    wp::KeyState::key_up("down");
    for (int i = 0; i < 75; ++i) engine.run_frame(kFrame);
    expect_near(o->transform().forward(), {0, 0, 1});
}

TEST(DiagnosticKeys, FunctionKeysShowTheTextAndThePanelAndSwapTheCamera) {
    wp::Engine engine;
    wp::GameObject* fps = engine.create_object("FPSText");
    fps->set_active(false);
    wp::GameObject* panel = engine.create_object("Panel");
    panel->set_active(false);
    wp::GameObject* view = engine.create_object("View");
    auto* follow = view->add_component<wp::FollowCamera>();
    auto* free = view->add_component<TempCameraMove>();
    free->set_enabled(false);
    // The keys sit on an object of their own that stays active, since the text and the panel they
    // switch start inactive.
    engine.create_object("Keys")->add_component_with<DiagnosticKeys>([&](DiagnosticKeys& d) {
        d.fpsDisplay = fps;
        d.tuningPanel = panel;
        d.followCamera = follow;
        d.freeCamera = free;
    });
    auto tap = [&](const char* key) {
        wp::KeyState::key_down(key);
        wp::KeyState::key_up(key);  // down and up between two frames still counts
        engine.run_frame(kFrame);
        // A press that still counted in this second frame would switch everything back, and the
        // checks after each tap would fail.
        engine.run_frame(kFrame);  // one press, one switch
    };
    tap("F3");
    EXPECT_TRUE(fps->active_self());
    EXPECT_FALSE(panel->active_self());
    tap("F4");
    EXPECT_TRUE(panel->active_self());
    tap("F5");
    EXPECT_TRUE(free->enabled());
    EXPECT_FALSE(follow->enabled());
    // F5 flips both cameras together, so exactly one of the two is enabled after each press.
    tap("F5");
    EXPECT_FALSE(free->enabled());
    EXPECT_TRUE(follow->enabled());
    tap("F3");
    EXPECT_FALSE(fps->active_self());
}

}  // namespace
