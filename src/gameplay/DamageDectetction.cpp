/*
 * Logs each trigger contact and passes fixed damage, credited to the player's side, to creatures
 * tagged "Enemy".
 */
#include "gameplay/DamageDectetction.h"

#include "platform/actors/creature_ai.h"
#include "platform/physics/collider.h"
#include "platform/store/debug_log.h"

void DamageDectetction::on_trigger_enter(wp::Collider& other) {
    wp::log("Tag " + other.tag());
    if (other.compare_tag("Enemy")) {
        // A tagged collider whose object yields no creature AI is only logged and takes no damage.
        if (auto* ai = other.game_object()->get_component<wp::CreatureAI>()) {
            wp::log("enemy hit: " + other.name());
            wp::log("enemy health before the hit: " + std::to_string(ai->health()));
            ai->damage(Damage, wp::TargetKind::Player, nullptr, RagdollForce, false);
        }
    }
    wp::log("damage dectection");
}
