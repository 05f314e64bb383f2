// The character's actions in the play scene: button locks, the action layer, attack damage
// and the spawn-zone probe.
#include <gtest/gtest.h>

#include "gameplay/WolfAttactController.h"
#include "missions/Ai_Spawner.h"
#include "platform/actors/animator.h"
#include "platform/actors/creature_ai.h"
#include "platform/physics/collider.h"
#include "scenes/GamePlayParts.h"
#include "support/PlayScene.h"

namespace {

// Builds on PlayScene, which supplies the player, the HUD, the log and the stepping calls. Open
// comes first in each test, since the helpers here reach into the opened scene.
class Actions : public PlayScene {
protected:
    wp::Animator& animator() { return *player().get_component<wp::Animator>(); }
    float layer() { return animator().layer_weight(WolfAttactController::ActionLayer); }
    bool AnyButtonInteractable() {
        for (const auto& b : hud().gameplaybutton)
            if (b->interactable()) return true;
        return false;
    }
    // A creature standing right in front of the character.
    wp::GameObject* Target(bool with_ai, const char* tag = "Enemy") {
        // The box stands 1.5 units ahead of the character and 0.5 up, within reach of its attack.
        // With AI the creature has 100 health and zero speeds, so it cannot walk out of range.
        // Without AI it is a tagged collider that has no health to lose.
        wp::GameObject* o = engine().create_object("Target");
        o->set_tag(tag);
        o->transform().set_position(player().transform().position() +
                                    player().transform().forward() * 1.5f + glm::vec3(0, 0.5f, 0));
        o->add_component_with<wp::Collider>(
            [](wp::Collider& c) { wp::Collider::make_box(c, glm::vec3(0.8f)); });
        if (with_ai)
            o->add_component_with<wp::CreatureAI>([](wp::CreatureAI& ai) {
                ai.starting_health = 100;
                ai.walk_speed = ai.run_speed = 0;
            });
        return o;
    }
};

TEST_F(Actions, AnActionLocksTheButtonsForOneSecond) {
    Open();
    ASSERT_TRUE(hud().gameplaybutton[0]->click());
    EXPECT_TRUE(log.contains("attack1"));
    EXPECT_TRUE(log.contains("image active"));
    EXPECT_EQ(animator().trigger_count("attack1"), 1);
    // The lock covers all the buttons, not just the one pressed.
    EXPECT_FALSE(AnyButtonInteractable());
    EXPECT_FALSE(hud().gameplaybutton[1]->click());  // locked: nothing happens
    EXPECT_EQ(animator().trigger_count("attack8"), 0);
    // Checks at 0.95 s and then 1.05 s bracket the end of the one-second lock.
    Run(0.95);
    EXPECT_FALSE(AnyButtonInteractable());
    Run(0.1);
    EXPECT_TRUE(hud().gameplaybutton[2]->interactable());
    EXPECT_TRUE(hud().gameplaybutton[1]->click());
    EXPECT_EQ(log.count("offlayerweight123"), 3);  // once per button
    EXPECT_TRUE(log.contains("wolfattack2"));
}

TEST_F(Actions, TheActionLayerDropsAtTheEarliestScheduledEnd) {
    Open();
    hud().attack1();
    EXPECT_EQ(layer(), 1.0f);
    EXPECT_TRUE(hud().starch->active_self());
    // The starch object is gone by half a second, while the action layer stays up for longer.
    Run(0.5);
    EXPECT_FALSE(hud().starch->active_self());
    hud().jump1();  // straight through the manager: the buttons are still locked
    EXPECT_TRUE(log.contains("jUMP 123"));
    // Now 1.15 s after the attack and 0.65 s after the jump. The jump does not put off the
    // attack's drop, so the layer falls before 1.25 s even though the jump is only 0.75 s old by
    // then.
    Run(0.65);
    EXPECT_EQ(layer(), 1.0f);
    Run(0.1);  // 1.25 s after the first action
    EXPECT_EQ(layer(), 0.0f);
    Run(0.3);  // the jump's own drop changes nothing
    EXPECT_EQ(layer(), 0.0f);
}

TEST_F(Actions, AttackVolumesDamageEnemiesWithACreatureAI) {
    Open();
    wp::GameObject* enemy = Target(true);
    wp::GameObject* dummy = Target(false);
    // Placed 0.3 to the side so that both boxes are in the attack volume together.
    dummy->transform().set_position(enemy->transform().position() + glm::vec3(0.3f, 0, 0));
    Frames(2);
    // Cleared so that the counts below cover this one strike.
    log.clear();
    WolfAttactController::instance->AttackColliderOn();
    Run(0.1);
    WolfAttactController::instance->AttackCollideroFF();
    // One strike takes 35: 100 - 35 = 65, and the second entry below leaves 30.
    EXPECT_EQ(enemy->get_component<wp::CreatureAI>()->health(), 65);
    EXPECT_EQ(log.count("Tag Enemy"), 2);  // the creature and the dummy
    EXPECT_GE(log.count("damage dectection"), 2);
    // Switching the volume on again is a new entry; staying inside deals nothing more.
    WolfAttactController::instance->AttackColliderOn();
    // Half a second inside the volume would show any repeated damage, yet the health falls by 35
    // once.
    Run(0.5);
    EXPECT_EQ(enemy->get_component<wp::CreatureAI>()->health(), 30);
}

TEST_F(Actions, AnAttackPressStrikesThroughTheAnimation) {
    Open();
    wp::GameObject* enemy = Target(true);
    Frames(2);
    // The test does not switch the volume itself: the animation started by the press turns it on
    // and off again within the second. A single strike leaves 100 - 35 = 65.
    hud().attack1();
    Run(1.0);
    EXPECT_EQ(enemy->get_component<wp::CreatureAI>()->health(), 65);
    EXPECT_TRUE(log.contains("attack sound"));
    EXPECT_FALSE(WolfAttactController::instance->attck1->enabled());
}

TEST_F(Actions, TheProbeWakesAtMostTenZonesAFrame) {
    Open();
    std::vector<Ai_Spawner*> zones;
    // Twelve zones are two more than the limit. They are shifted by 0.1 each, up to 1.1, so their
    // boxes of size 4 all overlap at the character.
    for (int i = 0; i < 12; ++i) {
        wp::GameObject* zone = engine().create_object("Zone" + std::to_string(i));
        zone->set_layer(GamePlayParts::SpawnZoneLayer);
        zone->transform().set_position(player().transform().position() + glm::vec3(0, 0, 0.1f * i));
        zone->add_component_with<wp::Collider>(
            [](wp::Collider& c) { wp::Collider::make_box(c, glm::vec3(4), {}, true); });
        wp::GameObject* spot0 = engine().create_object("Spot0", zone);
        wp::GameObject* spot1 = engine().create_object("Spot1", zone);
        zones.push_back(zone->add_component_with<Ai_Spawner>([&](Ai_Spawner& s) {
            s.AiSpawnpoint = {spot0, spot1};
            s.Animal = Ai_Spawner::AnimalTypes::Rat;
        }));
    }
    Frames(1);
    int woken = 0;
    // A zone switches its collider off when it wakes, so a disabled collider counts as woken.
    for (Ai_Spawner* z : zones) woken += z->get_component<wp::Collider>()->enabled() ? 0 : 1;
    EXPECT_EQ(woken, 10);
    // The ten woken zones no longer have colliders for the probe to find, which leaves its next
    // pass free for the remaining two.
    Frames(1);
    woken = 0;
    for (Ai_Spawner* z : zones) woken += z->get_component<wp::Collider>()->enabled() ? 0 : 1;
    EXPECT_EQ(woken, 12);
}

}  // namespace
