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
    // Takes the character's health down to `fill` of a full bar, as strikes do.
    void Hungry(float fill) { controller().damage((1 - fill) * controller().max_health); }
    wp::GameObject* Find(const char* name) { return engine().active_scene()->find_object(name); }
    // Hurts the character to `fill`, then kills a deer `ahead` metres in front of it.
    wp::GameObject* KilledDeer(float ahead, float fill) {
        Frames(1);
        wp::GameObject* deer = Deer(ahead);
        Frames(2);
        Hungry(fill);
        Kill(deer);
        Frames(1);
        return deer;
    }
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
    Hungry(0.99f);
    Kill(deer);
    Frames(1);
    wp::GameObject* carcass = CarcassOf(deer);
    ASSERT_NE(carcass, nullptr);
    EXPECT_FALSE(carcass->active_self());
    EXPECT_FALSE(deer->active_self());
    EXPECT_TRUE(log.contains("foran mar jai "));
    EXPECT_EQ(hud().objectivetext->text(), "Eat your kills to win back health");
}

TEST_F(Eating, EatingACarcassFillsTheHealthBarWithTheRingThenTheCarcassGoes) {
    Open();
    wp::GameObject* deer = KilledDeer(20, 0.5f);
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
    EXPECT_EQ(controller().health(), controller().max_health);
    // Eaten, the ring starts empty: the next carcass is not eaten in one step.
    EXPECT_EQ(hud().eatfillicon->fill_amount(), 0.0f);
    EXPECT_EQ(log.count("eat false"), 1);
}

TEST_F(Eating, LeavingACarcassEarlyKeepsItAndTheRing) {
    Open();
    wp::GameObject* deer = KilledDeer(20, 0.3f);
    wp::GameObject* carcass = CarcassOf(deer);
    const glm::vec3 away = player().transform().position();
    MovePlayerTo(carcass->transform().position());
    Run(3);
    MovePlayerTo(away);
    Frames(3);
    EXPECT_FALSE(hud().coolingDown);
    EXPECT_FALSE(hud().Btn_eat->active_self());
    EXPECT_TRUE(carcass->active_self());
    EXPECT_GT(hud().eatfillicon->fill_amount(), 0.08f);
}

TEST_F(Eating, OnlyTheFoodBeingEatenIsEatenAndGoes) {
    Open();
    wp::GameObject* food = Find("Food0");
    wp::GameObject* other = Find("Food1");
    Hungry(0.1f);
    MovePlayerTo(food->transform().position());
    Frames(3);
    EXPECT_TRUE(log.contains("Enter into death state"));
    EXPECT_TRUE(hud().coolingDown);
    // The food adds its own step to the manager's: 2/30 of a bar a second.
    Run(10);
    EXPECT_TRUE(food->active_self());
    EXPECT_NEAR(controller().health() / controller().max_health, 0.1f + 10 * 2 / 30.0f, 0.02f);
    Run(5);
    EXPECT_TRUE(log.contains("ABC"));
    EXPECT_FALSE(food->active_self());
    EXPECT_TRUE(other->active_self());
    EXPECT_FALSE(hud().coolingDown);
    EXPECT_GE(hud().healthfill->fill_amount(), 0.98f);
}

// One health for the character: the bar shows the controller's health.
TEST_F(Eating, TheHealthBarShowsTheCharactersHealth) {
    Open();
    EXPECT_EQ(hud().healthfill->fill_amount(), 1.0f);
    controller().damage(30);
    EXPECT_FLOAT_EQ(hud().healthfill->fill_amount(), 0.7f);

    // A bear's strikes lower it as well.
    wp::GameObject* bear = ObjectPool::instance->SpawnPooledObj(
        0, player().transform().position() + player().transform().forward() * 1.5f,
        glm::quat(1, 0, 0, 0));
    bear->set_parent(nullptr, true);
    for (int i = 0; i < 60 * 5 && controller().health() > 60; ++i) Frames(1);
    bear->set_active(false);
    ASSERT_LT(controller().health(), 70);
    EXPECT_FLOAT_EQ(hud().healthfill->fill_amount(),
                    controller().health() / controller().max_health);

    // Hurt, the character's kill leaves a carcass to eat.
    wp::GameObject* deer = Deer(20);
    Frames(2);
    Kill(deer);
    Frames(1);
    EXPECT_TRUE(CarcassOf(deer)->active_self());
    EXPECT_FALSE(log.contains("foran mar jai "));

    // Eating raises both.
    const float before = controller().health();
    hud().coolingDown = true;
    Run(3);
    hud().coolingDown = false;
    EXPECT_NEAR(controller().health() - before, 3 * controller().max_health / 30, 1);
    EXPECT_FLOAT_EQ(hud().healthfill->fill_amount(),
                    controller().health() / controller().max_health);

    // So does the revive reward.
    PlayerManager::Instance->Continuegame();
    EXPECT_EQ(controller().health(), controller().max_health);
    EXPECT_EQ(hud().healthfill->fill_amount(), 1.0f);
}

TEST_F(Eating, EatingDoesNotBringADeadCharacterBack) {
    Open();
    Hungry(0.5f);
    MovePlayerTo(Find("Food0")->transform().position());
    Frames(3);
    ASSERT_TRUE(hud().coolingDown);
    controller().damage(1000);
    Run(2);
    EXPECT_TRUE(controller().is_dead());
    EXPECT_EQ(hud().healthfill->fill_amount(), 0.0f);
}

// A creature walking into another carcass while the character eats does not change what
// the character eats, and standing in the carcass ends the eating once.
TEST_F(Eating, ACreatureInAnotherCarcassLeavesTheMealAlone) {
    Open();
    Frames(1);
    wp::GameObject* eaten = Deer(15);
    wp::GameObject* other = Deer(-15);
    Frames(2);
    Hungry(0.2f);
    Kill(eaten);
    Kill(other);
    Frames(1);
    wp::GameObject* meal = CarcassOf(eaten);
    wp::GameObject* left = CarcassOf(other);
    MovePlayerTo(meal->transform().position());
    Frames(3);
    ASSERT_TRUE(hud().coolingDown);
    Run(5);
    // A live deer wanders into the other carcass.
    wp::GameObject* visitor = ObjectPoolDeer();
    visitor->set_parent(nullptr, true);
    auto* ai = visitor->get_component<wp::CreatureAI>();
    ai->walk_speed = ai->run_speed = 0;
    visitor->transform().set_position(left->transform().position());
    Frames(3);
    EXPECT_EQ(hud().eatingEnemy.get(), meal);
    Run(26);
    EXPECT_FALSE(meal->active_self());
    EXPECT_TRUE(left->active_self());
    EXPECT_FALSE(hud().coolingDown);
    Run(2);
    EXPECT_EQ(log.count("eat false"), 1);
}

// A pool copy has one carcass: dying again while it is eaten leaves that one where it is.
TEST_F(Eating, ACarcassBeingEatenStaysWhenItsCreatureDiesAgain) {
    Open();
    wp::GameObject* deer = KilledDeer(20, 0.2f);
    wp::GameObject* carcass = CarcassOf(deer);
    const glm::vec3 where = carcass->transform().position();
    MovePlayerTo(where);
    Frames(3);
    ASSERT_TRUE(hud().coolingDown);
    Run(5);

    // The pool hands the same copy out again and it is killed far away.
    deer->set_active(true);
    deer->transform().set_position(where + glm::vec3(40, 0, 0));
    Frames(2);
    ASSERT_FALSE(deer->get_component<wp::CreatureAI>()->is_dead());
    Kill(deer);
    Frames(2);
    EXPECT_FALSE(deer->active_self());
    EXPECT_TRUE(carcass->active_self());
    EXPECT_LT(glm::distance(carcass->transform().position(), where), 0.01f);
    EXPECT_TRUE(hud().coolingDown);
    Run(25);
    EXPECT_FALSE(carcass->active_self());
    EXPECT_GE(hud().healthfill->fill_amount(), 0.98f);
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

// A volume the character leaves while it stands in the pond (a carcass, food, a zone)
// leaves the drink button alone; leaving the water hides it.
TEST_F(Eating, TheDrinkButtonFollowsWhetherTheCharacterIsInWater) {
    Open();
    wp::GameObject* pond = engine().active_scene()->find_object("Water0");
    const glm::vec3 dry = player().transform().position();
    MovePlayerTo(pond->transform().position());
    wp::GameObject* zone = engine().create_object("SomeVolume");
    zone->transform().set_position(pond->transform().position());
    zone->add_component_with<wp::Collider>(
        [](wp::Collider& c) { wp::Collider::make_box(c, glm::vec3(3), {}, true); });
    Frames(3);
    ASSERT_TRUE(hud().water->game_object()->active_self());
    zone->set_active(false);
    Frames(3);
    EXPECT_TRUE(hud().water->game_object()->active_self());
    MovePlayerTo(dry);
    Frames(3);
    EXPECT_FALSE(hud().water->game_object()->active_self());
    // Back into the water, the button comes back.
    MovePlayerTo(pond->transform().position());
    Frames(3);
    EXPECT_TRUE(hud().water->game_object()->active_self());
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
