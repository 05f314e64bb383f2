#include "gameplay/DeathEnemey.h"

#include "gameplay/GameplayManger.h"
#include "gameplay/WolfAttactController.h"
#include "platform/store/debug_log.h"

void DeathEnemey::EnemeyDeathEvent() {
    GameplayManger& hud = *GameplayManger::Instance;
    hud.objectivetext->set_text("Eat your kills to win back health");
    if (BeingEaten()) return;  // the meal in progress stays as it is
    if (hud.healthfill->fill_amount() >= 0.98f) {
        // Hidden at once; the carcass being eaten, if any, stays the one being eaten.
        wp::log("foran mar jai ");
        game_object()->set_active(false);
    }
    // A pooled creature dies again and again: its carcass keeps the one volume.
    if (wp::Collider* existing = boxcollider.get()) {
        existing->set_enabled(true);
        return;
    }
    boxcollider = game_object()->add_component_with<wp::Collider>([](wp::Collider& c) {
        c.shape = wp::ColliderShape::Box;
        c.is_trigger = true;
    });
    boxcollider->fit_box_to_bounds();
}

void DeathEnemey::DeathEvent() {
    GameplayManger::Instance->eatingEnemy->set_active(false);
}

bool DeathEnemey::BeingEaten() const {
    return playerInside && GameplayManger::Instance->eatingEnemy == game_object();
}

void DeathEnemey::on_trigger_enter(wp::Collider& other) {
    if (!other.compare_tag("Player")) return;
    playerInside = true;
    GameplayManger& hud = *GameplayManger::Instance;
    hud.eatingEnemy = game_object();
    if (hud.healthfill->fill_amount() >= 0.98f) {
        DeathEvent();
    } else {
        hud.coolingDown = true;
        hud.Btn_eat->set_active(true);
    }
}

// Ends the eating once: the carcass goes, so the character is no longer inside.
void DeathEnemey::on_trigger_stay(wp::Collider& other) {
    if (!other.compare_tag("Player")) return;
    GameplayManger& hud = *GameplayManger::Instance;
    if (hud.eatingEnemy != game_object() || !hud.coolingDown) return;
    if (hud.eatfillicon->fill_amount() >= 0.97f) {
        hud.coolingDown = false;
        hud.ResetEating();  // "eat false", an empty ring, the eat button hidden
        DeathEvent();
    }
}

void DeathEnemey::on_trigger_exit(wp::Collider& other) {
    if (!other.compare_tag("Player")) return;
    playerInside = false;
    if (GameplayManger::Instance->eatingEnemy != game_object()) return;
    GameplayManger::Instance->coolingDown = false;
    GameplayManger::Instance->Btn_eat->set_active(false);
}
