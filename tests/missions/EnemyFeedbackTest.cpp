// The enemy health bar (what the centre of the view shows, its hold and hide times) and
// the notification trigger that closes the quest dialog when the player walks in.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "missions/EnemyHealthBars.h"
#include "missions/EnemyNotification.h"
#include "missions/GameLevelCallManager.h"
#include "missions/LevelStartDialogHandler.h"
#include "platform/actors/creature_ai.h"
#include "platform/engine/engine.h"
#include "platform/physics/collider.h"
#include "platform/store/debug_log.h"
#include "platform/ui/slider_widget.h"
#include "platform/ui/text_widget.h"
#include "support/FaultLines.h"
#include "support/Frame.h"
#include "support/PlayScene.h"

namespace {

// Runs the bar and the trigger through engine frames and checks the canvas, slider, dialog and log
// they leave behind. The bar tests put box colliders around a camera at the origin; Look turns the
// camera, runs the frames, and the checks read the result. The trigger test uses the full play
// scene instead: Place wires the mission object, the dialog and the volume, and moving the
// player's transform into the volume sets it off. Times sit a little to either side of a limit,
// since a frame is the smallest step.
const glm::vec3 kAhead{0, 0, 1};
const glm::vec3 kRight{1, 0, 0};  // the wall
const glm::vec3 kUp{0, 1, 0};  // the sky: nothing there

// A camera at the origin tagged "MainCamera" (the view when no follow camera runs), the
// bar's widgets, and the bar looking for creatures tagged "Enemy".
class HealthBar : public ::testing::Test {
protected:
    void SetUp() override {
        engine.add_scene("Field", [](wp::Scene&) {});
        engine.load_scene("Field");
        engine.run_frame(kFrame);
        camera = engine.create_object("View");
        camera->set_tag("MainCamera");
        canvas = engine.create_object("HealthBarCanvas");
        canvas->set_active(false);
        slider = engine.create_object("Slider", canvas)->add_component<wp::SliderWidget>();
        name = engine.create_object("Name", canvas)->add_component<wp::TextWidget>();
        // The tag has to match the one Creature() sets. The wall carries no such tag, so looking
        // at it counts as looking away.
        bar = engine.create_object("EnemyHealthBars")
                  ->add_component_with<EnemyHealthBars>([&](EnemyHealthBars& b) {
                      b.HealthBarCanvas = canvas;
                      b.healthBarSlider = slider;
                      b.healthBarText = name;
                      b.CreatureAITag = "Enemy";
                  });
        // The box is 1 m thick and centred 6 m to the right, so its near face is at 5.5 m. Looking
        // right gives the ray something to hit that is not a creature; looking up gives it
        // nothing, and the bar treats the two differently.
        Box("Wall", kRight * 6.0f, {1, 4, 4});
    }

    wp::GameObject* Box(const char* object_name, glm::vec3 at, glm::vec3 size,
                        bool trigger = false) {
        wp::GameObject* o = engine.create_object(object_name);
        o->transform().set_position(at);
        o->add_component_with<wp::Collider>(
            [&](wp::Collider& c) { wp::Collider::make_box(c, size, {}, trigger); });
        return o;
    }
    // A creature standing still `distance` m ahead of the camera.
    wp::CreatureAI* Creature(const char* object_name, float distance) {
        // `distance` is to the centre of the box. Its near face is half a metre closer, so a
        // creature placed at 5 is met at 4.5 m.
        wp::GameObject* o = Box(object_name, kAhead * distance, {1, 1, 1});
        o->set_tag("Enemy");
        return o->add_component_with<wp::CreatureAI>([&](wp::CreatureAI& ai) {
            ai.display_name = object_name;
            ai.starting_health = 80;
            // With both speeds at zero the creature cannot wander off the ray while the test
            // counts seconds.
            ai.walk_speed = 0;
            ai.run_speed = 0;
        });
    }
    void Look(glm::vec3 direction, double seconds) {
        // A look rotation needs an up vector that is not parallel to the direction, because the
        // sideways axis comes from their cross product. For a look straight up that product would
        // be zero, so forward serves as up.
        const glm::vec3 up = direction == kUp ? kAhead : kUp;
        camera->transform().set_rotation(glm::quatLookAtLH(direction, up));
        engine.run_for(seconds, kFrame);
    }
    static void Kill(wp::CreatureAI& ai) {
        // Far more than the 80 health given in Creature(), so one hit is enough.
        ai.damage(1000, wp::TargetKind::Player, nullptr, 0, false);
    }
    bool Shown() const { return canvas->active_self(); }

    wp::Engine engine;
    wp::LogCapture log;
    wp::GameObject* camera = nullptr;
    wp::GameObject* canvas = nullptr;
    wp::SliderWidget* slider = nullptr;
    wp::TextWidget* name = nullptr;
    EnemyHealthBars* bar = nullptr;
};

TEST_F(HealthBar, ACreatureBeyondTheLookDistanceIsNeverShown) {
    // The two distances lie on either side of the look limit. Two seconds of looking is well over
    // the half second a creature needs, so a hidden bar at 12 m is due to the distance and not to
    // too short a look.
    for (const auto& [distance, shown] : {std::pair{9.0f, true}, {12.0f, false}}) {
        SCOPED_TRACE(distance);
        wp::CreatureAI* boar = Creature("Boar", distance);
        Look(kAhead, 2);
        EXPECT_EQ(Shown(), shown);
        EXPECT_EQ(bar->currentlyLookingAtTarget, shown);
        engine.destroy(boar->game_object());
        // A few frames on empty sky let the bar drop the destroyed creature before the next case
        // places its own.
        Look(kUp, 0.1);
    }
    EXPECT_EQ(testing_support::FaultLines(log), 0);
}

// The glances are 0.3, 0.15 and 0.15 s, which makes 0.6 s in total. The last unbroken look lasts
// just 0.3 s, so the bar could not appear at the end if the second spent on the sky had reset the
// count.
TEST_F(HealthBar, LookingTimeAddsUpAcrossGlancesUntilHalfASecond) {
    Creature("Boar", 5);
    Look(kAhead, 0.3);
    EXPECT_FALSE(Shown());
    Look(kUp, 1);
    EXPECT_FALSE(Shown());
    Look(kAhead, 0.15);  // 0.45 s of creature-looking so far
    EXPECT_FALSE(Shown());
    Look(kAhead, 0.15);
    EXPECT_TRUE(Shown());
    // The bar puts a space in front of the creature's display name.
    EXPECT_EQ(name->text(), " Boar");
    EXPECT_EQ(slider->max_value(), 80);
    EXPECT_EQ(slider->value(), 80);
}

TEST_F(HealthBar, TheBarHoldsWhileLookingAwayAndHidesJustAfterLookAwaySeconds) {
    struct Case {
        glm::vec3 away;
        double seconds;
        bool shown;
    };
    // At the wall the bar is still up after 4 s and gone after 5.1 s. At the sky it is up even
    // after a minute: the hold runs out while the ray hits something else, not while it hits
    // nothing.
    for (const Case& c : {Case{kRight, 4.0, true}, Case{kRight, 5.1, false}, Case{kUp, 60, true}}) {
        SCOPED_TRACE(c.seconds);
        wp::CreatureAI* boar = Creature("Boar", 5);
        Look(kAhead, 0.6);
        ASSERT_TRUE(Shown());
        Look(c.away, c.seconds);
        EXPECT_EQ(Shown(), c.shown);
        engine.destroy(boar->game_object());
        Look(kRight, 5.1);  // drop whatever is left before the next case
    }
}

TEST_F(HealthBar, AKillShowsZeroForOneSecondThenHidesEveryTime) {
    // The second creature shows that the first death left no state behind: a flag or timer still
    // set would spoil the Wolf's half second or its one-second zero.
    for (const char* creature : {"Boar", "Wolf"}) {
        SCOPED_TRACE(creature);
        wp::CreatureAI* ai = Creature(creature, 5);
        Look(kAhead, 0.6);
        ASSERT_TRUE(Shown());
        EXPECT_EQ(name->text(), std::string(" ") + creature);
        Kill(*ai);
        ai->game_object()->set_active(false);  // as the game takes a dead creature out
        // 0.9 s and then 0.2 s more bracket the one second for which the empty bar stays, although
        // the creature itself is already inactive.
        Look(kAhead, 0.9);
        EXPECT_TRUE(Shown());
        EXPECT_EQ(slider->value(), 0);
        Look(kAhead, 0.2);
        EXPECT_FALSE(Shown());
        EXPECT_FALSE(bar->currentlyLookingAtTarget);
        EXPECT_FALSE(bar->deathTimerActive);
    }
}

// Three boxes lie on the ray before the Boar's near face at 5.5 m: the Wolf from 1 to 2 m,
// AnimalSense from 1.75 to 2.25 m and SpawnZone from 2 to 4 m. AnimalSense is solid and has no tag
// of its own, so it is passed over for being a child of the "Player" object.
TEST_F(HealthBar, TheRaySeesThroughVolumesAndTheFollowedCharacter) {
    Box("SpawnZone", kAhead * 3.0f, {6, 6, 2}, true);
    wp::GameObject* wolf = Box("Wolf", kAhead * 1.5f, {1, 1, 1});
    wolf->set_tag("Player");
    Box("AnimalSense", kAhead * 2.0f, {0.5f, 0.5f, 0.5f})->set_parent(wolf, true);
    Creature("Boar", 6);
    Look(kAhead, 0.6);
    EXPECT_TRUE(Shown());
    EXPECT_EQ(bar->currentTarget->name(), "Boar");
}

TEST_F(HealthBar, ACreatureDestroyedWhileShownIsDropped) {
    wp::CreatureAI* boar = Creature("Boar", 5);
    Look(kAhead, 0.6);
    ASSERT_TRUE(Shown());
    engine.destroy(boar->game_object());
    // A tenth of a second is far below the hold time, so a destroyed target hides the bar at once
    // instead of waiting as a look away does.
    Look(kAhead, 0.1);
    EXPECT_FALSE(Shown());
    EXPECT_EQ(testing_support::FaultLines(log), 0);
}

// The notification trigger, in the play scene with its character ------------------------

class Notification : public PlayScene {
protected:
    // Call after Open(), because it needs the scene's HUD and player. It leaves the dialog open
    // and counting, the mission object off and the player outside the volume.
    void Place() {
        mission = engine().create_object("MissionObject");
        mission->set_active(false);
        hud().gamelevelmanager = mission;
        wp::GameObject* manager_object = engine().create_object("QuestManager");
        dialog = engine().create_object("QuestDialog", manager_object);
        panel = engine().create_object("MissionStartPanel");
        auto* manager =
            manager_object->add_component_with<GameLevelCallManager>([&](GameLevelCallManager& m) {
                m.QuestDialogDetail = dialog;
                m.DetailDialogCounterText = dialog->add_component<wp::TextWidget>();
            });
        engine()
            .create_object("DialogButtons")
            ->add_component_with<LevelStartDialogHandler>([&](LevelStartDialogHandler& h) {
                h.QDM = manager;
                h.missionstartpannel = panel;
            });
        // Set by hand, so the test need not go through StartQuest and its wait before the dialog
        // opens.
        manager->timeRemaining = 10;  // the dialog is counting down
        manager->timerIsRunning = true;
        trigger = engine().create_object("EnemyNotification");
        // 30 m to the side is well clear of the box, which reaches 2 m from this point in x and z
        // and from 1 m below it to 3 m above.
        inside = player().transform().position() + glm::vec3(30, 0, 0);
        trigger->transform().set_position(inside);
        trigger->add_component_with<wp::Collider>([](wp::Collider& c) {
            wp::Collider::make_box(c, {4, 4, 4}, {0, 1, 0}, true);
        });
        trigger->add_component<EnemyNotification>();
        Frames(2);
    }

    wp::GameObject* mission = nullptr;
    wp::GameObject* dialog = nullptr;
    wp::GameObject* panel = nullptr;
    // A handle, not a plain pointer, because the trigger object is destroyed when it fires. The
    // handle then tests false, while a pointer would dangle.
    wp::Handle<wp::GameObject> trigger;
    glm::vec3 inside{0.0f};  // the volume's centre
};

TEST_F(Notification, OnlyThePlayerFiresItOnceAndItIsGone) {
    Open();
    Place();
    wp::GameObject* boar = engine().create_object("Boar");
    boar->set_tag("Enemy");
    boar->add_component_with<wp::Collider>([](wp::Collider& c) {
        wp::Collider::make_box(c, {1, 1, 1}, {0, 0.5f, 0});
    });
    // The boar has a collider and stands inside the volume, so its tag is what keeps the trigger
    // quiet. It stays there when the player arrives.
    boar->transform().set_position(inside);
    Frames(3);
    EXPECT_FALSE(log.contains("trigger with player"));
    EXPECT_FALSE(mission->active_self());
    EXPECT_TRUE(dialog->active_self());
    EXPECT_TRUE(static_cast<bool>(trigger));

    // Kept before the move, so the player can later leave and walk in again.
    const glm::vec3 outside = player().transform().position();
    player().transform().set_position(inside);
    Frames(3);
    EXPECT_EQ(log.count("trigger with player"), 1);
    EXPECT_TRUE(mission->active_self());
    EXPECT_FALSE(dialog->active_self());
    EXPECT_FALSE(panel->active_self());
    EXPECT_FALSE(GameLevelCallManager::instance->timerIsRunning);
    EXPECT_FALSE(static_cast<bool>(trigger));

    // Leaving and returning would be a new entry for a trigger that was still there; the count
    // staying at 1 shows it is gone for good.
    player().transform().set_position(outside);
    Frames(3);
    player().transform().set_position(inside);
    Frames(3);
    EXPECT_EQ(log.count("trigger with player"), 1);
}

}  // namespace
