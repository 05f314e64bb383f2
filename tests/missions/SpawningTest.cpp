// Spawn zones, navigation checkers, the respawn point step, the zombie zone and the boss
// loader, in the play scene.
#include <gtest/gtest.h>

#include <set>

#include "missions/AIManger.h"
#include "missions/AiSpawningmanger.h"
#include "missions/Ai_Spawner.h"
#include "missions/AnimalManager.h"
#include "missions/NavigationChecker.h"
#include "missions/ObjectPool.h"
#include "missions/itsmanager.h"
#include "platform/actors/creature_ai.h"
#include "platform/engine/resources.h"
#include "platform/nav/nav_mesh.h"
#include "platform/store/prefs.h"
#include "support/PlayScene.h"

namespace {

// Drives the creature spawners of the play scene, mainly by calling them and running simulated
// time. Activate starts a zone's batch and waits until it is out; sending the player far away and
// running 2.1 seconds brings the batch back to the ObjectPool, which readies the zone for another
// round. PoolIndexOf ties a creature to the pool entry it came from. Tests that depend on stored
// preferences set before_first_frame ahead of Open, so that the values are there when the scene
// starts. Outcomes are read from object states, the spawners' own counters and log lines.
class Spawning : public PlayScene {
protected:
    Ai_Spawner& Zone(const char* name) {
        return *engine().active_scene()->find_object(name)->get_component<Ai_Spawner>();
    }
    // Activates a zone as the probe would and lets the whole batch come out.
    void Activate(Ai_Spawner& zone) {
        zone.Spawnobj();
        // Read after Spawnobj, because each activation draws a new size. A batch of 4 waits 1.1 *
        // 4 + 0.2 = 4.6 seconds, the 0.2 being slack.
        Run(1.1 * zone.batch_size() + 0.2);
    }
    int PoolIndexOf(wp::GameObject* creature) {
        // Compares pointers rather than parents, so it also finds creatures that have been
        // detached from the pool. An object that belongs to no entry gives -1.
        for (size_t e = 0; e < ObjectPool::instance->objRegistry.size(); ++e)
            for (const auto& copy : ObjectPool::instance->objRegistry[e].pooledObjs)
                if (copy.get() == creature) return static_cast<int>(e);
        return -1;
    }
    void SendPlayerFarAway() { player().transform().set_position({-90, 0, 90}); }
};

TEST_F(Spawning, BatchSizesComeFromTheHalfOpenRange) {
    Open();
    Ai_Spawner& deer = Zone("DeerMeadow");  // batch [2, 5)
    std::set<int> sizes;
    for (int i = 0; i < 12; ++i) {
        SendPlayerFarAway();
        Activate(deer);
        sizes.insert(deer.batch_size());
        EXPECT_EQ(deer.batch_pool_index(), 2);
        for (const auto& c : deer.Ai) EXPECT_EQ(PoolIndexOf(c.get()), 2);
        Run(2.1);  // the watch sees the player gone and takes the batch back
    }
    // Never the upper bound; the draws vary.
    for (int size : sizes) EXPECT_TRUE(size >= 2 && size <= 4) << size;
    // If the three sizes are equally likely, twelve equal draws in a row come up about once in
    // 3^11 = 177147 runs.
    EXPECT_GE(sizes.size(), 2u);
}

TEST_F(Spawning, CreaturesComeOutOneEveryPointOneSecondsAtSpotsOtherThanTheFirst) {
    Open();
    Ai_Spawner& zone = Zone("DeerMeadow");
    zone.Spawnobj();
    const int n = zone.batch_size();
    Run(1.05);
    EXPECT_TRUE(zone.Ai[0]);
    // Guards the index: a batch of one has no second creature to look at.
    if (n > 1) {
        EXPECT_FALSE(zone.Ai[1]);
    }
    Run(1.1 * n);
    // Spot 0 is the one that must stay unused, so distances are measured from it.
    const glm::vec3 first = zone.AiSpawnpoint[0]->transform().position();
    for (const auto& c : zone.Ai) {
        ASSERT_TRUE(c);
        EXPECT_EQ(c->parent(), nullptr);  // detached from the pool
    }
    // Placed at a spot other than spot 0 (they may have walked a little since).
    for (const auto& c : zone.Ai) EXPECT_GT(glm::distance(c->transform().position(), first), 0.5f);
}

TEST_F(Spawning, RandomZonesDrawOneKindPerActivation) {
    Open();
    Ai_Spawner& zone = Zone("RabbitWarren");
    // Overrides the kind the scene gave this zone before its first activation here.
    zone.Animal = Ai_Spawner::AnimalTypes::Random;
    std::set<int> kinds;
    for (int i = 0; i < 10; ++i) {
        SendPlayerFarAway();
        Activate(zone);
        // The kind is drawn once per batch, so all its creatures must share the index the zone
        // reports.
        for (const auto& c : zone.Ai) EXPECT_EQ(PoolIndexOf(c.get()), zone.batch_pool_index());
        kinds.insert(zone.batch_pool_index());
        Run(2.1);
    }
    EXPECT_GT(kinds.size(), 1u);
}

TEST_F(Spawning, TheBatchStaysWhileThePlayerIsNearAndGoesBackWhenItLeaves) {
    Open();
    Ai_Spawner& zone = Zone("DeerMeadow");
    player().transform().set_position(zone.transform().position());
    Activate(zone);
    // Far longer than the 2.1 seconds within which the watch takes back a batch whose player has
    // left.
    Run(10);
    // The zone's trigger is off while its batch is out and comes on again once the batch has gone
    // back.
    EXPECT_FALSE(zone.get_component<wp::Collider>()->enabled());
    for (const auto& c : zone.Ai) EXPECT_TRUE(c->active_self());
    // Killed ones go back too: nothing marks them dead.
    zone.Ai[0]->get_component<wp::CreatureAI>()->damage(1000, wp::TargetKind::Player, nullptr, 0,
                                                        false);
    SendPlayerFarAway();
    Run(2.1);
    for (const auto& c : zone.Ai) {
        EXPECT_FALSE(c->active_self());
        // The killed creature is inactive anyway, so it is the parent that shows it was returned
        // like the others.
        EXPECT_EQ(c->parent(), ObjectPool::instance->game_object());
    }
    EXPECT_TRUE(zone.get_component<wp::Collider>()->enabled());
    EXPECT_TRUE(log.contains("poolindex2 Ai0"));
}

TEST_F(Spawning, ADeadCreatureLeavesItsCarcassAndBloodWhereItDied) {
    Open();
    wp::GameObject* boar =
        ObjectPool::instance->SpawnPooledObj(6, {30, 0, 30}, glm::quat(1, 0, 0, 0));
    boar->set_parent(nullptr, true);
    Frames(2);
    AIManger* manager = boar->get_component<AIManger>();
    controller().damage(50);  // a full character would make it vanish at once
    const glm::vec3 where = boar->transform().position();
    boar->get_component<wp::CreatureAI>()->damage(1000, wp::TargetKind::Player, nullptr, 0, false);
    Frames(1);
    EXPECT_FALSE(boar->active_self());
    EXPECT_TRUE(manager->Deadbody->active_self());
    // Checked through the hierarchy: the boar itself is inactive, so blood still parented to it
    // would not show.
    EXPECT_TRUE(manager->blood->active_in_hierarchy());
    EXPECT_LT(glm::distance(manager->Deadbody->transform().position(), where), 0.01f);
    EXPECT_TRUE(log.contains("inside if statement"));
}

// The pool enables a copy before it moves it: grazing must centre on where it was put.
TEST_F(Spawning, HandedOutPreyGrazeAroundWhereTheyWerePut) {
    Open();
    // Puts the player about 177 units from the deer's spot, in the opposite corner.
    SendPlayerFarAway();
    const glm::vec3 at(40, 0, -30);
    wp::GameObject* deer = ObjectPool::instance->SpawnPooledObj(2, at, glm::quat(1, 0, 0, 0));
    deer->set_parent(nullptr, true);
    // Read back after the hand-out, so that movement is measured from where the deer really stood,
    // while the limit below is measured from the requested spot.
    const glm::vec3 placed = deer->transform().position();
    double moved = 0;
    for (int second = 0; second < 30; ++second) {
        Run(1);
        const glm::vec3 now = deer->transform().position();
        // Only x and z count, so a change of height is not taken for grazing.
        moved = std::max<double>(
            moved, glm::distance(glm::vec2(now.x, now.z), glm::vec2(placed.x, placed.z)));
        EXPECT_LT(glm::distance(glm::vec2(now.x, now.z), glm::vec2(at.x, at.z)), 12.0f);
    }
    EXPECT_GT(moved, 0.5);  // it grazed rather than stood
}

TEST_F(Spawning, NavigationCheckersLandNearTheirZone) {
    Open();
    Ai_Spawner& zone = Zone("DeerMeadow");  // scatter radius 12
    wp::GameObject* checker = engine().active_scene()->find_object("DeerMeadowChecker0");
    ASSERT_NE(checker, nullptr);
    EXPECT_FLOAT_EQ(checker->get_component<NavigationChecker>()->m_MaxRadius, 12);
    for (int i = 0; i < 10; ++i) {
        checker->set_active(false);
        // Enabling makes the checker search at once; its new position is read without running a
        // frame.
        checker->set_active(true);
        const glm::vec3 at = checker->transform().position();
        // The limit is the scatter radius of 12 plus half a unit of leeway.
        EXPECT_LT(glm::distance(glm::vec2(at.x, at.z), glm::vec2(zone.transform().position().x,
                                                                 zone.transform().position().z)),
                  12.5f);
        EXPECT_TRUE(wp::NavMesh::current().sample_position(at, 0.5f));
    }
}

TEST_F(Spawning, SearchesWithoutAMeshGiveUpInsteadOfHanging) {
    Open();
    // Cleared only after opening, so the scene loads normally and just the searches below find no
    // mesh.
    wp::NavMesh::current().clear();
    wp::GameObject* checker = engine().active_scene()->find_object("DeerMeadowChecker0");
    const glm::vec3 was = checker->transform().position();
    // Makes sure the checker is not at the origin; otherwise a failed search that reset it to zero
    // would go unnoticed by the position check below.
    ASSERT_GT(glm::length(was), 1.0f);
    const char* const gave_up =
        "no navigation-mesh point near DeerMeadow after 30 tries; "
        "'DeerMeadowChecker0' stays where it is";
    EXPECT_FALSE(checker->get_component<NavigationChecker>()->navmeshcheck());
    EXPECT_TRUE(log.contains(gave_up));
    // Enabled again with no point to go to, it stays where it is too.
    checker->set_active(false);
    checker->set_active(true);
    // One line from the direct call and one from the enabling.
    EXPECT_EQ(log.count(gave_up), 2);
    EXPECT_EQ(checker->transform().position(), was);
    // Starts the count afresh, so that the next search's lines can be matched one to one with its
    // tries.
    log.clear();
    EXPECT_FALSE(AiSpawningmanger::Instance->AispawnNavmesh());
    EXPECT_EQ(log.count("inside else statement"), AiSpawningmanger::MaxTries);
    EXPECT_FALSE(log.contains("inside if statement"));
}

TEST_F(Spawning, TheRespawnPointStepReadsTheStoredKind) {
    before_first_frame = [] { wp::Prefs::set_int("CurrentLevel", 3); };
    Open();
    Run(4.1);
    EXPECT_EQ(AiSpawningmanger::Instance->poolindex, 3);
    EXPECT_TRUE(log.contains("inside if statement"));
    // 12 is beyond the kinds this step accepts, so the index it ends up with must still be below
    // 8.
    wp::Prefs::set_int("CurrentLevel", 12);
    AiSpawningmanger::Instance->AispawnNavmesh();
    EXPECT_LT(AiSpawningmanger::Instance->poolindex, 8);
}

TEST_F(Spawning, AZombieZoneReplacesTheDeadUntilItsQuota) {
    before_first_frame = [] { wp::Prefs::set_int("CurrentLevsls", 1); };  // level 2 has one
    Open();
    AnimalManager& zombies = *AnimalManager::instance;
    ASSERT_TRUE(zombies.is_running());
    zombies.maxanimal = 20;
    Run(zombies.SpawnZombieStarttime + 0.1);
    EXPECT_EQ(zombies.spawned(), 3);
    // Each of these deaths brings one replacement: 3 at the start plus 17 makes 20, the quota.
    for (int death = 1; death <= 17; ++death) zombies.OnanimalDeath();
    EXPECT_EQ(zombies.spawned(), 20);
    // Deaths 18 and 19 bring no replacement, since the quota has been spawned, but they are still
    // counted.
    zombies.OnanimalDeath();
    zombies.OnanimalDeath();
    EXPECT_EQ(zombies.spawned(), 20);
    EXPECT_TRUE(log.contains_error("Zombie Killed 19"));
    // The twentieth death meets the quota: the zone is stored as cleared and switched off, and
    // both counters return to zero.
    zombies.OnanimalDeath();
    EXPECT_TRUE(log.contains_error("Maximum zombies killed. No more spawning."));
    EXPECT_TRUE(log.contains("Zone cleared of zombies."));
    EXPECT_EQ(wp::Prefs::get_int("ZombieValley"), 1);
    EXPECT_FALSE(zombies.currentzone->active_self());
    EXPECT_EQ(zombies.spawned(), 0);
    EXPECT_EQ(zombies.killed(), 0);
}

// Killed zombies leave the world as other creatures do: a carcass where they fell.
TEST_F(Spawning, AKilledZombieLeavesACarcassAndIsReplaced) {
    before_first_frame = [] { wp::Prefs::set_int("CurrentLevsls", 1); };
    Open();
    AnimalManager& zombies = *AnimalManager::instance;
    zombies.maxanimal = 20;  // a quota above the first three, so the dead one is replaced
    Run(zombies.SpawnZombieStarttime + 0.1);
    ASSERT_EQ(zombies.spawned(), 3);
    controller().damage(50);  // hungry, so the carcass stays to be eaten
    std::vector<wp::GameObject*> living;
    // The zombies are picked out by display name, as the scene holds other creatures too.
    for (auto* ai : engine().active_scene()->find_components<wp::CreatureAI>())
        if (ai->display_name == "Zombie") living.push_back(ai->game_object());
    ASSERT_EQ(living.size(), 3u);
    wp::GameObject* zombie = living[0];
    const glm::vec3 where = zombie->transform().position();
    zombie->get_component<wp::CreatureAI>()->damage(1000, wp::TargetKind::Player, nullptr, 0,
                                                    false);
    Frames(1);
    EXPECT_FALSE(zombie->active_self());
    wp::GameObject* carcass = zombie->get_component<AIManger>()->Deadbody.get();
    ASSERT_NE(carcass, nullptr);
    EXPECT_TRUE(carcass->active_self());
    EXPECT_LT(glm::distance(carcass->transform().position(), where), 0.01f);
    EXPECT_TRUE(log.contains_error("Zombie Killed 1"));
    // spawned() counts zombies made, not those alive: three at first and one replacement give 4.
    EXPECT_EQ(zombies.spawned(), 4);
}

TEST_F(Spawning, TheBossLoaderMakesOneBossPerEnabling) {
    Open();
    wp::GameObject* loader = engine().active_scene()->find_object("BossLoader");
    // The loader starts switched off in the scene, so no boss exists before the test enables it.
    ASSERT_FALSE(loader->active_self());
    loader->set_active(true);
    Run(2);
    EXPECT_EQ(loader->get_component<itsmanager>()->bosses(), 1);
    loader->set_active(false);
    loader->set_active(true);
    Frames(5);
    // The count adds up over enablings; switching the loader off does not take the first boss
    // away.
    EXPECT_EQ(loader->get_component<itsmanager>()->bosses(), 2);
    // With the resources gone, the third enabling cannot load its boss and must report it by name.
    // The error is expected at once, before another frame runs.
    wp::Resources::clear();
    loader->set_active(false);
    loader->set_active(true);
    EXPECT_TRUE(log.has_error_containing("'ITs/BearBoss 1' cannot be loaded"));
}

}  // namespace
