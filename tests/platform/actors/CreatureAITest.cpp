// CreatureAI: health and death, the chase and strike of hostile creatures, the flight and
// grazing of prey — over the navigation mesh and, without one, straight over the ground.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/actors/animator.h"
#include "platform/actors/character_controller.h"
#include "platform/actors/creature_ai.h"
#include "platform/engine/engine.h"
#include "platform/nav/nav_agent.h"
#include "platform/nav/nav_mesh.h"
#include "platform/physics/terrain.h"
#include "platform/store/debug_log.h"
#include "support/Frame.h"
#include "support/NavGeometry.h"

namespace {

// Drives creatures in a small engine through blows and timed runs, then reads the outcome from
// their health, their position and the Animator, whose trigger counts, "dead" flag and "speed"
// show what the creature decided. The fixture supplies the creature, the tagged player and a flat
// navigation mesh; the parameterised fixture derived from it runs the same behaviour tests with
// and without a NavAgent. Order matters in the setup: the mesh is built before the creatures that
// are to stand on it, and creatures are tuned before the first frame runs.
class CreatureAITest : public ::testing::Test {
protected:
    wp::CreatureAI* creature(const glm::vec3& at, wp::CreatureTemper temper,
                             bool nav_agent = false) {
        // The Animator and the optional NavAgent go on before the CreatureAI, so both are already
        // there when it is added. Temper and starting health are set as part of adding it, and
        // tests read a health of 100 without running a frame.
        wp::GameObject* o = engine.create_object("Creature");
        o->transform().set_position(at);
        o->add_component<wp::Animator>();
        if (nav_agent) o->add_component<wp::NavAgent>();
        return o->add_component_with<wp::CreatureAI>([temper](wp::CreatureAI& ai) {
            ai.temper = temper;
            ai.starting_health = 100;
        });
    }
    wp::CharacterController* player(const glm::vec3& at) {
        wp::GameObject* o = engine.create_object("Hero");
        // Most tests never hand the player to the creature, so this tag is how it is found.
        o->set_tag("Player");
        o->transform().set_position(at);
        return o->add_component<wp::CharacterController>();
    }
    static wp::Animator& animator(wp::CreatureAI* ai) {
        return *ai->game_object()->get_component<wp::Animator>();
    }
    static glm::vec3 where(const wp::Component* c) {
        return c->game_object()->transform().position();
    }
    // Returns void because ASSERT_TRUE needs that. The square spans 80 m, wide enough to hold the
    // player placed at x = 35.
    void build_flat_mesh() {
        const NavGeometry g = NavGeometry().square(-40, -40, 40, 40);
        ASSERT_TRUE(wp::NavMesh::current().build(g.vertices, g.indices));
    }
    void run(double seconds) { engine.run_for(seconds, kFrame); }

    wp::Engine engine{7};
    wp::LogCapture log;
};

// Health and death ----------------------------------------------------------------------

TEST_F(CreatureAITest, DamageTakesHealthAndACriticalHitDoubles) {
    struct Case {
        int amount;
        bool critical;
        int health_after;
    };
    const Case cases[] = {{30, false, 70}, {30, true, 40}, {0, false, 100}, {-20, false, 100}};
    for (const Case& c : cases) {
        // A fresh creature for each row keeps the damage from adding up. The critical 30 counts as
        // 60 and leaves 40; zero and negative amounts neither change health nor raise "hit", so a
        // negative blow cannot heal.
        wp::CreatureAI* ai = creature({0, 0, 0}, wp::CreatureTemper::Prey);
        EXPECT_EQ(ai->health(), 100);
        ai->damage(c.amount, wp::TargetKind::Player, nullptr, 0, c.critical);
        EXPECT_EQ(ai->health(), c.health_after) << c.amount << (c.critical ? " critical" : "");
        EXPECT_EQ(animator(ai).trigger_count("hit"), c.amount > 0 ? 1 : 0);
    }
}

TEST_F(CreatureAITest, DeathIsToldOnceAndReviveBringsItBack) {
    build_flat_mesh();
    wp::CreatureAI* ai = creature({0, 0, 0}, wp::CreatureTemper::Prey, true);
    auto* agent = ai->game_object()->get_component<wp::NavAgent>();
    int deaths = 0;
    ai->on_death.add(&deaths, [&deaths] { ++deaths; });

    // The first blow leaves 40. The critical one doubles to 120, which would give -80 if health
    // were not held at 0.
    ai->damage(60, wp::TargetKind::Player, nullptr, 0, false);
    ai->damage(60, wp::TargetKind::Creature, nullptr, 5, true);  // overkill: 0, not below
    EXPECT_EQ(ai->health(), 0);
    EXPECT_TRUE(ai->is_dead());
    ai->damage(10, wp::TargetKind::Player, nullptr, 0, false);
    EXPECT_EQ(deaths, 1);
    EXPECT_TRUE(animator(ai).get_bool("dead"));
    EXPECT_FALSE(agent->is_running()) << "a carcass leaves the crowd";

    // The position is a copy taken at death, and the comparison is exact: a carcass may not drift
    // at all.
    const glm::vec3 fell = where(ai);
    run(3);
    EXPECT_EQ(where(ai), fell);

    // No frame runs before the checks, so revive() itself must restore health, clear the flag and
    // put the agent back on the mesh.
    ai->revive();
    EXPECT_EQ(ai->health(), 100);
    EXPECT_FALSE(animator(ai).get_bool("dead"));
    EXPECT_TRUE(agent->on_mesh());
    // A blow equal to the remaining health is already fatal.
    ai->damage(100, wp::TargetKind::Other, nullptr, 0, false);
    EXPECT_EQ(deaths, 2) << "a new life dies again";
    EXPECT_EQ(log.error_count(), 0);
}

TEST_F(CreatureAITest, EnablingAfterADeathComesBackAliveButAWoundStays) {
    wp::CreatureAI* dead = creature({0, 0, 0}, wp::CreatureTemper::Hostile);
    wp::CreatureAI* hurt = creature({5, 0, 0}, wp::CreatureTemper::Hostile);
    dead->damage(100, wp::TargetKind::Player, nullptr, 0, false);
    hurt->damage(30, wp::TargetKind::Player, nullptr, 0, false);
    // Both go through the same off and on switch with no frame between, so only the death explains
    // why one returns to 100 and the other stays at 70.
    for (wp::CreatureAI* ai : {dead, hurt}) {
        ai->game_object()->set_active(false);
        ai->game_object()->set_active(true);
    }
    EXPECT_EQ(dead->health(), 100);
    EXPECT_FALSE(animator(dead).get_bool("dead"));
    EXPECT_EQ(hurt->health(), 70);
}

// Behaviour, with a NavAgent on the mesh and straight over the ground ---------------------

class CreatureMoves : public CreatureAITest, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        if (on_mesh()) build_flat_mesh();
    }
    bool on_mesh() const { return GetParam(); }
    // Hides the base helper instead of overriding it, which is why the call below is qualified.
    // The on_mesh() check stops a run named "OnTheMesh" from passing with a creature that never
    // got onto the mesh.
    wp::CreatureAI* creature(const glm::vec3& at, wp::CreatureTemper temper) {
        wp::CreatureAI* ai = CreatureAITest::creature(at, temper, on_mesh());
        if (on_mesh()) {
            EXPECT_TRUE(ai->game_object()->get_component<wp::NavAgent>()->on_mesh());
        }
        return ai;
    }
};

TEST_P(CreatureMoves, HostileChasesThePlayerAndStrikesInReach) {
    wp::CharacterController* hero = player({12, 0, 0});
    wp::CreatureAI* bear = creature({-6, 0, 0}, wp::CreatureTemper::Hostile);
    bear->attack_damage = 10;
    bear->attack_interval = 1.5f;
    bear->attack_reach = 2;

    // One second in, most of the 18 m still lies ahead, so the speed is read in mid-chase.
    run(1);
    EXPECT_GT(animator(bear).get_float("speed"), bear->walk_speed) << "it runs";
    // 18 m at 6 m/s: there in about three seconds.
    run(3);
    EXPECT_LE(ground_distance(where(bear), where(hero)), bear->attack_reach);
    EXPECT_LT(hero->health(), 100);
    const glm::vec3 to_hero = glm::normalize(where(hero) - where(bear));
    // A dot product above 0.9 allows roughly 25 degrees off the exact direction.
    EXPECT_GT(glm::dot(bear->transform().forward(), to_hero), 0.9f) << "faces its quarry";

    // One strike per interval while in reach.
    const float before = hero->health();
    const int strikes = animator(bear).trigger_count("attack");
    // Ties damage to animation: all health lost so far must equal ten per "attack" trigger.
    EXPECT_EQ(100 - before, 10.0f * strikes);
    // Three seconds hold exactly two intervals of 1.5 s, so two more strikes cost 20 health.
    run(3.0);
    EXPECT_EQ(animator(bear).trigger_count("attack"), strikes + 2);
    EXPECT_FLOAT_EQ(hero->health(), before - 20);

    // A dead player is left alone.
    hero->damage(hero->health());
    ASSERT_TRUE(hero->is_dead());
    // Counted after the death, so the strikes that came before it do not matter.
    const int final_strikes = animator(bear).trigger_count("attack");
    run(3);
    EXPECT_EQ(animator(bear).trigger_count("attack"), final_strikes);
    EXPECT_EQ(log.error_count(), 0);
}

TEST_P(CreatureMoves, HostileLeavesAPlayerOutOfSightAlone) {
    wp::CharacterController* hero = player({35, 0, 0});
    wp::CreatureAI* wolf = creature({0, 0, 0}, wp::CreatureTemper::Hostile);
    wolf->sight_distance = 20;
    run(10);
    EXPECT_FLOAT_EQ(hero->health(), 100);
    EXPECT_LE(ground_distance(where(wolf), {0, 0, 0}), wolf->graze_radius + 0.5f);
    // A blow from the player brings it from afar.
    wolf->damage(5, wp::TargetKind::Player, hero->game_object(), 0, false);
    // The player stands beyond the 20 m sight, so the blow alone starts this chase. At 6 m/s, 35 m
    // takes just under six seconds, leaving time to strike.
    run(8);
    EXPECT_LT(hero->health(), 100);
}

TEST_P(CreatureMoves, PreyFleesFromANearPlayer) {
    player({3, 0, 0});
    wp::CreatureAI* deer = creature({0, 0, 0}, wp::CreatureTemper::Prey);
    deer->sight_distance = 25;  // takes fright within 12.5 m
    run(1.5);
    EXPECT_GT(animator(deer).get_float("speed"), deer->walk_speed) << "it runs";
    run(1.5);
    // The player stands at positive x, so fleeing means negative x; the gap must grow from 3 m to
    // over 10 m in three seconds.
    EXPECT_GT(ground_distance(where(deer), {3, 0, 0}), 10);
    EXPECT_LT(where(deer).x, -5) << "away from the player, not just anywhere";
}

TEST_P(CreatureMoves, PreyGrazesNearWhereItWasPlaced) {
    wp::CreatureAI* deer = creature({4, 0, 4}, wp::CreatureTemper::Prey);
    deer->graze_radius = 6;
    float farthest = 0;
    float fastest = 0;
    // No player exists here, so nothing causes flight. Sampling each frame catches a brief stray
    // or sprint that a look at the end would miss; the limit is 6.5 m from the starting point.
    for (int i = 0; i < 60 * 30; ++i) {
        engine.run_frame(kFrame);
        farthest = std::max(farthest, ground_distance(where(deer), {4, 0, 4}));
        fastest = std::max(fastest, animator(deer).get_float("speed"));
    }
    EXPECT_GT(farthest, 1.0f) << "it wanders";
    EXPECT_LE(farthest, deer->graze_radius + 0.5f);
    EXPECT_LE(fastest, deer->walk_speed + 0.1f);
}

// Bool() yields false and true, so each CreatureMoves test runs twice, with the suffix telling
// which way of moving failed.
INSTANTIATE_TEST_SUITE_P(Creature, CreatureMoves, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "OnTheMesh" : "Directly"; });

TEST_F(CreatureAITest, WalkingDirectlyKeepsToTheGround) {
    wp::GameObject* ground = engine.create_object("Ground");
    auto* terrain = ground->add_component_with<wp::Terrain>([](wp::Terrain& t) {
        t.size_x = 60;
        t.size_z = 60;
        t.relief = 6;
        t.resolution = 33;
    });
    ASSERT_EQ(wp::Terrain::find(), terrain);
    // The near player makes the deer run, so its height is checked after it has crossed more than
    // 5 m of relief.
    player({2, 0, 0});
    wp::CreatureAI* deer = creature({0, 0, 0}, wp::CreatureTemper::Prey);
    run(2);
    const glm::vec3 at = where(deer);
    EXPECT_GT(ground_distance(at, {0, 0, 0}), 5);
    EXPECT_NEAR(at.y, terrain->height_at(at.x, at.z), 1e-4f);
}

TEST_F(CreatureAITest, APlayerSetByHandOutranksTheTaggedOne) {
    player({3, 0, 0});
    wp::GameObject* other = engine.create_object("Decoy");
    // Tagged player and decoy stand on opposite sides, so the sign of x tells which one was
    // feared. The decoy has neither tag nor CharacterController; set_player() alone makes it
    // count.
    other->transform().set_position({-3, 0, 0});
    wp::CreatureAI* deer = creature({0, 0, 0}, wp::CreatureTemper::Prey);
    deer->set_player(other);
    run(2);
    EXPECT_GT(where(deer).x, 5) << "fled the decoy, towards the tagged player";
}

}  // namespace
