// Eating carcasses and food, and drinking at water, in the play scene.
#include <gtest/gtest.h>

#include "gameplay/A_Water_Fail.h"
#include "gameplay/DeathEnemey.h"
#include "missions/AIManger.h"
#include "platform/actors/creature_ai.h"
#include "platform/physics/collider.h"
#include "support/PlayScene.h"

namespace {

class Eating : public PlayScene {
protected:
    // A deer from the pool, placed `ahead` metres in front of the character and held still.
    wp::GameObject* Deer(float ahead) {
        wp::GameObject* deer = ObjectPoolDeer();
        deer->set_parent(nullptr, true);
        auto* ai = deer->get_component<wp::CreatureAI>();
        ai->walk_speed = ai->run_speed = 0;
        deer->transform().set_position(player().transform().position() +
                                       player().transform().forward() * ahead);
        return deer;
    }
    wp::GameObject* ObjectPoolDeer();
    wp::GameObject* CarcassOf(wp::GameObject* creature) {
        return creature->get_component<AIManger>()->Deadbody.get();
    }
    void Kill(wp::GameObject* creature) {
        creature->get_component<wp::CreatureAI>()->damage(1000, wp::TargetKind::Player, nullptr,
                                                          100, false);
    }
    void MovePlayerTo(const glm::vec3& p) { player().transform().set_position(p); }
};

}  // namespace

#include "missions/ObjectPool.h"

namespace {

wp::GameObject* Eating::ObjectPoolDeer() {
    return ObjectPool::instance->SpawnPooledObj(
        2, player().transform().position() + glm::vec3(0, 0, 30), glm::quat(1, 0, 0, 0));
}

TEST_F(Eating, ACreatureKilledWhileTheCharacterIsFullVanishesAtOnce) {
    Open();
    Frames(1);
    wp::GameObject* deer = Deer(20);
    Frames(2);
    hud().healthfill->set_fill_amount(0.99f);
    Kill(deer);
    Frames(1);
    wp::GameObject* carcass = CarcassOf(deer);
    ASSERT_NE(carcass, nullptr);
    EXPECT_FALSE(carcass->active_self());
    EXPECT_FALSE(deer->active_self());
    EXPECT_TRUE(log.contains("foran mar jai "));
    EXPECT_EQ(hud().objectivetext->text(), "Eat THE ANIMALS");
}

TEST_F(Eating, EatingACarcassFillsTheHealthBarWithTheRingThenTheCarcassGoes) {
    Open();
    for (const char* food : {"Food0", "Food1"})
        engine().active_scene()->find_object(food)->set_active(false);
    Frames(1);
    wp::GameObject* deer = Deer(20);
    Frames(2);
    hud().healthfill->set_fill_amount(0.5f);
    hud().eatfillicon->set_fill_amount(0);
    Kill(deer);
    Frames(1);
    wp::GameObject* carcass = CarcassOf(deer);
    ASSERT_TRUE(carcass->active_self());
    MovePlayerTo(carcass->transform().position());
    Frames(3);
    EXPECT_TRUE(hud().coolingDown);
    EXPECT_TRUE(hud().Btn_eat->active_self());
    Run(10);
    const float ring = hud().eatfillicon->fill_amount();
    EXPECT_NEAR(hud().healthfill->fill_amount(), 0.5f + ring, 0.01f);
    Run(20);
    EXPECT_FALSE(carcass->active_self());
    EXPECT_FALSE(hud().coolingDown);
    EXPECT_EQ(hud().healthfill->fill_amount(), 1.0f);
}

TEST_F(Eating, LeavingACarcassEarlyKeepsItAndTheRing) {
    Open();
    Frames(1);
    wp::GameObject* deer = Deer(20);
    Frames(2);
    hud().healthfill->set_fill_amount(0.3f);
    Kill(deer);
    Frames(1);
    wp::GameObject* carcass = CarcassOf(deer);
    const glm::vec3 away = player().transform().position();
    MovePlayerTo(carcass->transform().position());
    Run(3);
    MovePlayerTo(away);
    Frames(3);
    EXPECT_FALSE(hud().coolingDown);
    EXPECT_FALSE(hud().Btn_eat->active_self());
    EXPECT_TRUE(carcass->active_self());
    EXPECT_GT(hud().eatfillicon->fill_amount(), 0.1f);
}

TEST_F(Eating, FoodIsEatenAndItsObjectGoes) {
    Open();
    // Every active piece of food takes part in any eating; keep one.
    engine().active_scene()->find_object("Food1")->set_active(false);
    wp::GameObject* food = engine().active_scene()->find_object("Food0");
    hud().healthfill->set_fill_amount(0.4f);
    MovePlayerTo(food->transform().position());
    Frames(3);
    EXPECT_TRUE(log.contains("Enter into death state"));
    EXPECT_TRUE(hud().coolingDown);
    Run(15);
    EXPECT_TRUE(log.contains("ABC"));
    EXPECT_FALSE(food->active_self());
    EXPECT_FALSE(hud().coolingDown);
}

TEST_F(Eating, WaterShowsTheDrinkButtonAndKeepsOrRestartsTheRing) {
    Open();
    wp::GameObject* pond = engine().active_scene()->find_object("Water0");
    const glm::vec3 dry = player().transform().position();
    const struct {
        float thirst;
        float ring_after;
    } cases[] = {{0.99f, 0.4f}, {0.98f, 0.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.thirst);
        hud().thirstFill->set_fill_amount(c.thirst);
        hud().fillIcon->set_fill_amount(0.4f);
        MovePlayerTo(pond->transform().position());
        Frames(3);
        EXPECT_TRUE(hud().water->game_object()->active_self());
        EXPECT_FLOAT_EQ(hud().fillIcon->fill_amount(), c.ring_after);
        MovePlayerTo(dry);
        Frames(3);
        EXPECT_FALSE(hud().water->game_object()->active_self());
    }
    EXPECT_EQ(log.count("enter into the water"), 2);
    EXPECT_EQ(log.count("exit from the water"), 2);
}

TEST_F(Eating, LeavingAnyTriggerHidesTheDrinkButton) {
    Open();
    wp::GameObject* zone = engine().create_object("SomeVolume");
    zone->transform().set_position(player().transform().position());
    zone->add_component_with<wp::Collider>(
        [](wp::Collider& c) { wp::Collider::make_box(c, glm::vec3(3), {}, true); });
    Frames(3);
    hud().water->game_object()->set_active(true);
    zone->set_active(false);
    Frames(3);
    EXPECT_FALSE(hud().water->game_object()->active_self());
}

TEST_F(Eating, OnlyVehiclesFailTheLevelInAWaterFailVolume) {
    Open();
    wp::GameObject* panel = engine().create_object("LevelFailed");
    panel->set_active(false);
    wp::GameObject* volume = engine().create_object("DeepWater");
    volume->transform().set_position({500, 0, 500});
    volume->add_component_with<wp::Collider>(
        [](wp::Collider& c) { wp::Collider::make_box(c, glm::vec3(4), {}, true); });
    volume->add_component_with<A_Water_Fail>(
        [panel](A_Water_Fail& f) { f.levelFailPanel = panel; });
    auto visitor = [&](const char* tag) {
        wp::GameObject* o = engine().create_object(tag);
        o->set_tag(tag);
        o->transform().set_position({500, 0, 500});
        o->add_component_with<wp::Collider>(
            [](wp::Collider& c) { wp::Collider::make_box(c, glm::vec3(1)); });
        Frames(3);
        return o;
    };
    visitor("Player");
    EXPECT_FALSE(panel->active_self());
    visitor("Car");
    EXPECT_TRUE(panel->active_self());
}

}  // namespace
