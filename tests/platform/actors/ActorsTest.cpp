// Actors: the character controller's movement, health and death; the follow camera; the
// animator's parameters; effect timing; scripted input and its text form.
#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/actors/animator.h"
#include "platform/actors/character_controller.h"
#include "platform/actors/effect.h"
#include "platform/actors/scripted_input.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/scene.h"
#include "platform/physics/terrain.h"
#include "platform/store/debug_log.h"
#include "support/Frame.h"

namespace {

// Converts between the degrees the tests and the controller use and the radians that atan2 returns
// and angleAxis takes.
constexpr float kPi = 3.14159265358979f;

// Registers the builder, loads its scene and runs one frame, so pointers the builder fills in can
// be used on return. That frame counts in any timing: 20 more frames make 21 since the scene
// opened.
void open_scene(wp::Engine& engine, std::function<void(wp::Scene&)> build) {
    engine.add_scene("T", std::move(build));
    engine.load_scene("T");
    engine.run_frame(kFrame);
}

// Every frame has the same length, a sixtieth of a second, so 60 frames are one second of game
// time at time scale 1.
void run_frames(wp::Engine& engine, int frames) {
    for (int i = 0; i < frames; ++i) engine.run_frame(kFrame);
}

// The tolerance holds for each axis on its own, not for the distance, and a failure shows which
// axis is off.
void expect_near(const glm::vec3& actual, const glm::vec3& expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// A scene with one character (controller and animator) at the origin.
struct Player {
    // The three pointers below refer into this engine's scene, so they are good only as long as
    // this struct lives.
    wp::Engine engine{1};
    wp::GameObject* object = nullptr;
    wp::CharacterController* controller = nullptr;
    wp::Animator* animator = nullptr;

    // The builder holds `extra` by reference, so it may run only while this constructor does,
    // which open_scene ensures by loading the scene at once.
    explicit Player(std::function<void(wp::GameObject&)> extra = {}) {
        open_scene(engine, [&](wp::Scene& s) {
            object = s.create_object("Player");
            // Runs before the controller and the animator are added, so a terrain or a script made
            // here is already there when the controller arrives.
            if (extra) extra(*object);
            controller = object->add_component<wp::CharacterController>();
            animator = object->add_component<wp::Animator>();
        });
    }
};

// CharacterController ---------------------------------------------------------------------

TEST(CharacterController, MovesRelativeToCameraHeadingForOneSecond) {
    // Each case runs for one second from the origin, so the expected position is also the expected
    // velocity: 4 units a second walking, 8 sprinting.
    struct Case {
        const char* what;
        float camera_yaw;
        glm::vec2 move;
        bool sprint;
        glm::vec3 expected_position;
    };
    // Heading 0 looks along +Z and 90 along +X. The stick (3, 4) has length 5 and is cut to (0.6,
    // 0.8), which at 4 units a second gives (2.4, 3.2); a shorter stick keeps its length, so 0.5
    // gives 2. Walking back with the camera at 180 turns the direction twice and ends on +Z again.
    const Case cases[] = {
        {"walk forward", 0, {0, 1}, false, {0, 0, 4}},
        {"sprint forward", 0, {0, 1}, true, {0, 0, 8}},
        {"strafe right", 0, {1, 0}, false, {4, 0, 0}},
        {"half stick", 0, {0, 0.5f}, false, {0, 0, 2}},
        {"over-long stick is clamped", 0, {3, 4}, false, {2.4f, 0, 3.2f}},
        {"camera turned right", 90, {0, 1}, false, {4, 0, 0}},
        {"camera turned around, walking back", 180, {0, -1}, false, {0, 0, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Player p;
        p.controller->set_camera_yaw(c.camera_yaw);
        // Set once and not repeated: the controller keeps the last input through all 60 frames.
        p.controller->set_input({c.move, c.sprint, 0});
        run_frames(p.engine, 60);

        const glm::vec3 position = p.object->transform().position();
        expect_near(position, c.expected_position, 0.01f);
        // The path is straight and lasts one second, so its length equals the speed that both the
        // controller and the animator must report.
        const float expected_speed = glm::length(c.expected_position);
        EXPECT_NEAR(p.controller->speed(), expected_speed, 1e-3f);
        EXPECT_NEAR(p.animator->get_float("speed"), expected_speed, 1e-3f);
        // 540 degrees a second is ample to face the way it goes within the second.
        expect_near(p.object->transform().forward(), glm::normalize(c.expected_position));
    }
}

TEST(CharacterController, TurnsAtTurnSpeedAndStopsWhenInputEnds) {
    Player p;
    // Slow enough to catch the turn under way: 90 degrees a second for 30 frames is 45 degrees.
    p.controller->turn_speed = 90;
    p.controller->set_input({{1, 0}, false, 0});  // wants to face +X, a quarter turn away
    run_frames(p.engine, 30);
    const glm::vec3 half_way = p.object->transform().forward();
    // With x first and z second, atan2 gives the heading from +Z towards +X, so 0 faces +Z and 90
    // faces +X.
    EXPECT_NEAR(std::atan2(half_way.x, half_way.z) * 180 / kPi, 45.0f, 0.5f);

    p.controller->set_input({});
    const glm::vec3 stopped_at = p.object->transform().position();
    run_frames(p.engine, 10);
    // The position was read after the input was cleared but before another frame ran, so even one
    // frame of coasting would show here.
    expect_near(p.object->transform().position(), stopped_at);
    EXPECT_EQ(p.controller->speed(), 0.0f);
    EXPECT_EQ(p.animator->get_float("speed"), 0.0f);
}

// The look value is a rate in degrees a second: 90 held for 60 frames turns the camera by 90
// degrees.
TEST(CharacterController, LookInputTurnsCameraByGameTime) {
    Player p;
    p.controller->set_input({{0, 0}, false, 90});
    run_frames(p.engine, 60);
    EXPECT_NEAR(p.controller->camera_yaw(), 90.0f, 0.01f);

    // The look input is still held, but at time scale 0 the frames add no game time, so the
    // heading must stay where it was.
    p.engine.set_time_scale(0);
    run_frames(p.engine, 60);
    EXPECT_NEAR(p.controller->camera_yaw(), 90.0f, 0.01f);
}

TEST(CharacterController, DeathIsRaisedOnceAndStopsMovement) {
    Player p;
    int deaths = 0;
    p.controller->on_death.add(&deaths, [&deaths] { ++deaths; });
    EXPECT_EQ(p.controller->health(), 100.0f);

    p.controller->damage(60);
    EXPECT_EQ(deaths, 0);
    // Takes 60 from the 40 that are left; health stops at 0 instead of going to -20. The hit after
    // it finds the character already dead and must not raise the event again.
    p.controller->damage(60);
    p.controller->damage(10);
    EXPECT_EQ(deaths, 1);
    EXPECT_TRUE(p.controller->is_dead());
    EXPECT_EQ(p.controller->health(), 0.0f);

    // A sprint input given after death must be ignored: the character stays at the origin and its
    // speed reads 0.
    p.controller->set_input({{0, 1}, true, 0});
    run_frames(p.engine, 30);
    expect_near(p.object->transform().position(), glm::vec3(0));
    EXPECT_EQ(p.controller->speed(), 0.0f);
    EXPECT_TRUE(p.animator->get_bool("dead"));
}

TEST(CharacterController, AddingHealthRevivesAndIsClamped) {
    Player p;
    int deaths = 0;
    p.controller->on_death.add(&deaths, [&deaths] { ++deaths; });
    p.controller->damage(100);
    ASSERT_TRUE(p.controller->is_dead());

    // Adding nothing is the boundary case: health stays at 0, so the character stays dead.
    p.controller->add_health(0);
    EXPECT_TRUE(p.controller->is_dead());
    p.controller->add_health(30);
    EXPECT_FALSE(p.controller->is_dead());
    EXPECT_EQ(p.controller->health(), 30.0f);
    // 30 plus 500 is held at the maximum of 100, so taking away exactly 100 further down is enough
    // to kill.
    p.controller->add_health(500);
    EXPECT_EQ(p.controller->health(), 100.0f);

    // Being revived must also give movement back and clear the animator's flag: one second of
    // walking covers 4 units.
    p.controller->set_input({{0, 1}, false, 0});
    run_frames(p.engine, 60);
    EXPECT_NEAR(p.object->transform().position().z, 4.0f, 0.01f);
    EXPECT_FALSE(p.animator->get_bool("dead"));

    // Taking health through add_health dies the same way, and a second death is told again.
    p.controller->add_health(-100);
    EXPECT_TRUE(p.controller->is_dead());
    EXPECT_EQ(deaths, 2);
}

TEST(CharacterController, NonNumberInputsAreIgnoredWithAnError) {
    Player p;
    wp::LogCapture log;
    p.controller->damage(std::nanf(""));
    EXPECT_EQ(p.controller->health(), 100.0f);
    // The whole input is refused, not just its bad half. Were the valid 1 kept, two frames of
    // walking would move the character about 0.13 units along Z.
    p.controller->set_input({{std::nanf(""), 1}, false, 0});
    run_frames(p.engine, 2);
    expect_near(p.object->transform().position(), glm::vec3(0));
    EXPECT_TRUE(log.has_error_containing("not a number"));
}

TEST(CharacterController, StandsOnTheActiveTerrain) {
    wp::Terrain* ground = nullptr;
    Player p([&](wp::GameObject& o) {
        // The terrain is created through the `extra` hook, so it is in the scene before the
        // character's controller is.
        ground =
            o.scene()->create_object("Ground")->add_component_with<wp::Terrain>([](wp::Terrain& t) {
                t.size_x = 40;
                t.size_z = 40;
                t.relief = 6;
                t.seed = 7;
            });
    });
    ASSERT_EQ(wp::Terrain::find(), ground);
    // A direction of length 1, so the walk runs at full speed on both axes and covers about 8
    // units in 120 frames.
    p.controller->set_input({{0.6f, 0.8f}, false, 0});
    // Both start beyond any height the walk can reach, so the first frame replaces them.
    float lowest = 1e9f, highest = -1e9f;
    for (int i = 0; i < 120; ++i) {
        p.engine.run_frame(kFrame);
        const glm::vec3 at = p.object->transform().position();
        // Checked after each frame, so the feet may not lag behind the slope even once; the assert
        // stops at the first bad frame instead of reporting all that follow.
        ASSERT_NEAR(at.y, ground->height_at(at.x, at.z), 1e-4f) << "frame " << i;
        lowest = std::min(lowest, at.y);
        highest = std::max(highest, at.y);
    }
    EXPECT_GT(highest - lowest, 0.01f);  // the walk went over ground that is not flat
}

// FollowCamera ----------------------------------------------------------------------------

TEST(FollowCamera, SitsBehindAndAboveTargetLookingOverIt) {
    struct Case {
        const char* what;
        bool with_controller;
        float yaw;  // the controller's camera yaw, or the target's own heading
        glm::vec3 expected_offset;
    };
    // The camera stands 3 above and 6 behind. Facing +X at heading 90, behind is -X, hence (-6, 3,
    // 0); an object facing -Z has the camera on its +Z side.
    const Case cases[] = {
        {"controller heading 0", true, 0, {0, 3, -6}},
        {"controller heading 90", true, 90, {-6, 3, 0}},
        {"plain object facing -Z", false, 180, {0, 3, 6}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        wp::Engine engine(1);
        wp::GameObject* target = nullptr;
        wp::FollowCamera* camera = nullptr;
        open_scene(engine, [&](wp::Scene& s) {
            target = s.create_object("Target");
            target->transform().set_position({10, 1, 20});
            if (c.with_controller) {
                // Only the camera yaw is set and the target itself is not rotated, so the camera
                // must follow the controller's yaw rather than the object's heading.
                target->add_component<wp::CharacterController>()->set_camera_yaw(c.yaw);
            } else {
                target->transform().set_rotation(
                    glm::angleAxis(c.yaw * kPi / 180, glm::vec3(0, 1, 0)));
            }
            camera = s.create_object("Camera")->add_component<wp::FollowCamera>();
            camera->set_target(target);
        });
        run_frames(engine, 1);

        const wp::Transform& t = camera->transform();
        expect_near(t.position(), glm::vec3(10, 1, 20) + c.expected_offset);
        // It aims above the target's feet, past the character at what lies ahead.
        const glm::vec3 aim = glm::vec3(0, camera->look_height, 0) - c.expected_offset;
        // The camera stands at the target plus the offset, so the point look_height above the
        // target, less that offset, is the direction from the camera to it.
        expect_near(t.forward(), glm::normalize(aim));
        EXPECT_GT(t.up().y, 0.0f);  // not rolled over
    }
}

TEST(FollowCamera, MainIsTheLastEnabledRunningCamera) {
    wp::Engine engine(1);
    wp::FollowCamera* first = nullptr;
    wp::FollowCamera* second = nullptr;
    EXPECT_EQ(wp::FollowCamera::find(), nullptr);
    open_scene(engine, [&](wp::Scene& s) {
        first = s.create_object("A")->add_component<wp::FollowCamera>();
        second = s.create_object("B")->add_component<wp::FollowCamera>();
    });
    EXPECT_EQ(wp::FollowCamera::find(), second);
    // Disabling the newest camera hands the role back to the one enabled before it, and enabling
    // it again puts it last once more.
    second->set_enabled(false);
    EXPECT_EQ(wp::FollowCamera::find(), first);
    second->set_enabled(true);
    EXPECT_EQ(wp::FollowCamera::find(), second);
    // Switching the object off and on counts as enabling its camera anew, so the first camera now
    // comes after the second.
    first->game_object()->set_active(false);
    first->game_object()->set_active(true);
    EXPECT_EQ(wp::FollowCamera::find(), first);

    engine.destroy(first->game_object());
    engine.destroy(second->game_object());
    run_frames(engine, 1);
    EXPECT_EQ(wp::FollowCamera::find(), nullptr);
}

TEST(FollowCamera, TargetHandleEmptiesWhenTargetIsDestroyed) {
    wp::Engine engine(1);
    wp::GameObject* target = nullptr;
    wp::FollowCamera* camera = nullptr;
    open_scene(engine, [&](wp::Scene& s) {
        target = s.create_object("Target");
        camera = s.create_object("Camera")->add_component<wp::FollowCamera>();
        camera->set_target(target);
    });
    // Where the camera stood while it still had a target. Once the target is gone it must stay
    // there, without an error in the log.
    const glm::vec3 placed = camera->transform().position();
    engine.destroy(target);
    wp::LogCapture log;
    run_frames(engine, 2);
    EXPECT_EQ(camera->target(), nullptr);
    expect_near(camera->transform().position(), placed);
    EXPECT_EQ(log.error_count(), 0);
}

// Animator --------------------------------------------------------------------------------

TEST(Animator, LayerWeightsDefaultAndClamp) {
    wp::Engine engine(1);
    wp::Animator* a = engine.create_object("A")->add_component<wp::Animator>();
    // Layer 0 starts at full weight and the others at 0; a negative index reads as 0 as well.
    EXPECT_EQ(a->layer_weight(0), 1.0f);
    EXPECT_EQ(a->layer_weight(1), 0.0f);
    EXPECT_EQ(a->layer_weight(-1), 0.0f);

    struct Case {
        int layer;
        float weight;
        float expected;
    };
    // The cases run in order on one animator. Weights are held to 0..1, so -2 becomes 0 and 7
    // becomes 1, and setting layer 5 brings the layers below it into being.
    const Case cases[] = {{0, 0.25f, 0.25f}, {0, -2, 0}, {2, 7, 1}, {5, 0.5f, 0.5f}};
    for (const Case& c : cases) {
        a->set_layer_weight(c.layer, c.weight);
        EXPECT_EQ(a->layer_weight(c.layer), c.expected)
            << "layer " << c.layer << " set to " << c.weight;
    }
    EXPECT_EQ(a->layer_weight(3), 0.0f);  // skipped over when layer 5 was set

    wp::LogCapture log;
    // Each index out of range is refused with one error and stores nothing. The test leaves the
    // exact upper limit open: 5 is accepted, 1000 is not.
    a->set_layer_weight(-1, 1);
    a->set_layer_weight(1000, 1);
    EXPECT_EQ(log.error_count(), 2);
    EXPECT_EQ(a->layer_weight(1000), 0.0f);
}

TEST(Animator, TriggersStaySetUntilConsumedOrReset) {
    wp::Engine engine(1);
    wp::Animator* a = engine.create_object("A")->add_component<wp::Animator>();
    EXPECT_FALSE(a->consume_trigger("bite"));

    a->set_trigger("bite");
    // A trigger is a flag, not a queue: set twice, it is cleared by a single consume, while
    // trigger_count still counts both calls.
    a->set_trigger("bite");
    // A frame going by must not clear a trigger that nothing has consumed.
    engine.run_frame(kFrame);
    EXPECT_TRUE(a->trigger_set("bite"));
    EXPECT_TRUE(a->consume_trigger("bite"));
    EXPECT_FALSE(a->consume_trigger("bite"));
    EXPECT_EQ(a->trigger_count("bite"), 2);

    a->set_trigger("leap");
    // Resetting clears the flag but not the count, which still shows that the trigger was set
    // once.
    a->reset_trigger("leap");
    EXPECT_FALSE(a->trigger_set("leap"));
    EXPECT_EQ(a->trigger_count("leap"), 1);
    EXPECT_EQ(a->trigger_count("graze"), 0);

    a->set_bool("dead", true);
    a->set_float("speed", 2.5f);
    EXPECT_TRUE(a->get_bool("dead"));
    // A name that was never set reads as false, or as 0 for a float.
    EXPECT_FALSE(a->get_bool("other"));
    EXPECT_EQ(a->get_float("speed"), 2.5f);
    EXPECT_EQ(a->get_float("other"), 0.0f);
}

// Effect ----------------------------------------------------------------------------------

TEST(Effect, PlaysForItsDurationOfGameTime) {
    wp::Engine engine(1);
    wp::Effect* e = engine.create_object("Burst")->add_component<wp::Effect>();
    e->duration = 0.5;
    EXPECT_FALSE(e->is_playing());

    e->play();
    run_frames(engine, 15);  // 0.25 s
    EXPECT_TRUE(e->is_playing());
    engine.set_time_scale(0);
    run_frames(engine, 60);  // real time only
    EXPECT_TRUE(e->is_playing());
    engine.set_time_scale(1);
    // With the 15 frames from before this makes 31, about 0.52 s of game time and just past the
    // 0.5 s duration; the 60 frames at time scale 0 add nothing.
    run_frames(engine, 16);
    EXPECT_FALSE(e->is_playing());

    // Playing again restarts the clock.
    e->play();
    run_frames(engine, 20);
    // Without a restart here the effect would end after 30 frames, and the 40 run in all would
    // find it stopped.
    e->play();
    run_frames(engine, 20);
    EXPECT_TRUE(e->is_playing());
    EXPECT_EQ(e->plays(), 3);
}

TEST(Effect, PauseHoldsUntilPlayAndLoopingRunsUntilStopped) {
    wp::Engine engine(1);
    wp::Effect* e = engine.create_object("Smoke")->add_component<wp::Effect>();
    e->looping = true;
    e->duration = 0.1;
    e->play();
    // One second is ten times the duration, so only looping can keep the effect playing.
    run_frames(engine, 60);
    EXPECT_TRUE(e->is_playing());

    e->pause();
    // Paused and playing exclude each other: a held effect reports only the first, and play() is
    // what ends the hold.
    EXPECT_TRUE(e->is_paused());
    EXPECT_FALSE(e->is_playing());
    run_frames(engine, 5);
    EXPECT_TRUE(e->is_paused());

    e->play();
    EXPECT_FALSE(e->is_paused());
    EXPECT_TRUE(e->is_playing());
    e->stop();
    EXPECT_FALSE(e->is_playing());
    e->pause();  // nothing to hold
    EXPECT_FALSE(e->is_paused());
}

// ScriptedInput ---------------------------------------------------------------------------

TEST(ScriptedInput, HoldsEachStepUntilTheNextStepsTime) {
    wp::ScriptedInput* script = nullptr;
    Player p([&](wp::GameObject& o) {
        // Added through the `extra` hook, so the script sits on the object before the controller
        // it drives.
        script = o.add_component<wp::ScriptedInput>();
        script->steps = {
            {0.5, {{0, 1}, false, 0}},
            {1.5, {{0, 0}, false, 0}},
            {2.0, {{0, 1}, true, 0}},
        };
    });
    // Nothing before the first step.
    run_frames(p.engine, 20);
    // 21 frames have run, 0.35 s, which is short of the first step at 0.5 s; -1 means that no step
    // has begun.
    EXPECT_EQ(script->current_step(), -1);
    expect_near(p.object->transform().position(), glm::vec3(0));

    run_frames(p.engine, 80);  // to 1.68 s: walked from 0.5 s to 1.5 s
    EXPECT_EQ(script->current_step(), 1);
    // One second of walking at 4 units a second. A step begins on a whole frame, so the distance
    // may be off by a frame's walk, about 0.07 units.
    EXPECT_NEAR(p.object->transform().position().z, 4.0f, 0.1f);

    run_frames(p.engine, 80);  // to 3.02 s: sprinting since 2.0 s
    EXPECT_EQ(script->current_step(), 2);
    // The 4 units walked plus about one second of sprinting at 8 units a second; one frame of
    // sprinting is 0.13 units, hence the wider tolerance.
    EXPECT_NEAR(p.object->transform().position().z, 12.0f, 0.2f);
}

TEST(ScriptedInput, RestartsOnEnableAndReportsMissingControllerOnce) {
    wp::Engine engine(1);
    wp::ScriptedInput* script = nullptr;
    wp::LogCapture log;
    open_scene(engine, [&](wp::Scene& s) {
        script = s.create_object("Bot")->add_component<wp::ScriptedInput>();
        script->steps = {{0.0, {}}, {0.5, {}}};
    });
    // The script looks for its controller on frame after frame without finding one, yet the log
    // may hold only one error.
    run_frames(engine, 10);
    EXPECT_EQ(log.error_count(), 1);
    EXPECT_TRUE(log.has_error_containing("CharacterController"));

    auto* controller = script->game_object()->add_component<wp::CharacterController>();
    // 41 frames have run since the scene opened, about 0.68 s, so the second step at 0.5 s is due.
    // The controller is picked up although it came late.
    run_frames(engine, 30);
    EXPECT_EQ(script->current_step(), 1);
    script->set_enabled(false);
    // Enabling starts the script's clock again, so one frame later it is back on the step at 0 s
    // instead of the one at 0.5 s.
    script->set_enabled(true);
    run_frames(engine, 1);
    EXPECT_EQ(script->current_step(), 0);
    EXPECT_FALSE(controller->is_dead());
}

TEST(ScriptedInput, ParsesTheTextForm) {
    // Covers a comment line, a blank line, leading spaces, a trailing comment, a Windows line
    // ending, two steps at the same time and a last line without a newline.
    const std::string text =
        "# a walk around the pond\n"
        "0 move 0 1\n"
        "\n"
        "  1.5   look -45   # keeps walking\n"
        "2 move 0.5 1 sprint\r\n"
        "2 stop\n"
        "3 look 90";
    // Starts out filled, so the test shows that a successful parse empties it.
    std::string error = "stale";
    const std::vector<wp::ScriptedInput::Step> steps = wp::ScriptedInput::parse(text, &error);
    EXPECT_EQ(error, "");
    // Must stop the test on a mismatch, because the loop below uses the step count to index the
    // table of five.
    ASSERT_EQ(steps.size(), 5u);

    struct Expected {
        double at;
        glm::vec2 move;
        bool sprint;
        float look;
    };
    // Each step starts from the one before and changes only what its command names: `look -45`
    // keeps the move (0, 1), and the next move keeps the look of -45. `stop` clears move, sprint
    // and look together.
    const Expected expected[] = {
        {0, {0, 1}, false, 0}, {1.5, {0, 1}, false, -45}, {2, {0.5f, 1}, true, -45},
        {2, {0, 0}, false, 0}, {3, {0, 0}, false, 90},
    };
    for (size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE("step " + std::to_string(i));
        EXPECT_EQ(steps[i].at_seconds, expected[i].at);
        EXPECT_EQ(steps[i].input.move, expected[i].move);
        EXPECT_EQ(steps[i].input.sprint, expected[i].sprint);
        EXPECT_EQ(steps[i].input.look_yaw, expected[i].look);
    }

    // Empty text is valid and gives no steps. A failed parse returns no steps either, so only the
    // error text tells the two apart.
    EXPECT_TRUE(wp::ScriptedInput::parse("", &error).empty());
    EXPECT_EQ(error, "");
}

TEST(ScriptedInput, RejectsMalformedLinesNamingTheLine) {
    struct Case {
        const char* text;
        const char* error_start;
    };
    const Case cases[] = {
        {"0 move 0 1\nsoon move 0 1", "line 2: "},
        {"-1 stop", "line 1: "},
        {"nan stop", "line 1: "},
        {"0 move 0 1\n# note\n\n5", "line 4: "},
        {"0 jump", "line 1: "},
        {"0 move 1", "line 1: "},
        {"0 move 1 x", "line 1: "},
        {"0 move 1 1 run", "line 1: "},
        {"0 move 1 1 sprint now", "line 1: "},
        {"0 look", "line 1: "},
        {"0 look 1 2", "line 1: "},
        {"0 look inf", "line 1: "},
        {"0 stop now", "line 1: "},
        {"0 MOVE 0 1", "line 1: "},
        {"2 stop\n1 stop", "line 2: "},
        {"1e400 stop", "line 1: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string error;
        // One bad line discards the whole script, even where the lines before it were good, as in
        // the first case.
        EXPECT_TRUE(wp::ScriptedInput::parse(c.text, &error).empty());
        // rfind from position 0 can match only at the very start, so this tests the prefix and
        // leaves the rest of the message free.
        EXPECT_EQ(error.rfind(c.error_start, 0), 0u) << error;
    }

    wp::LogCapture log;
    // With no string to receive the error, the message goes to the log instead.
    EXPECT_TRUE(wp::ScriptedInput::parse("0 fly", nullptr).empty());
    EXPECT_TRUE(log.has_error_containing("line 1: unknown command 'fly'"));
}

}  // namespace
