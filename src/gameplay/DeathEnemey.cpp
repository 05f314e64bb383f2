#include "gameplay/DeathEnemey.h"

#include "gameplay/GameplayManger.h"
#include "gameplay/WolfAttactController.h"
#include "platform/store/debug_log.h"

void DeathEnemey::EnemeyDeathEvent() {
    GameplayManger& hud = *GameplayManger::Instance;
    if (hud.healthfill->fill_amount() >= 0.98f) {
        wp::log("foran mar jai ");
        hud.eatingEnemy = game_object();
        DeathEvent();
    }
    hud.objectivetext->set_text("Eat THE ANIMALS");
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

void DeathEnemey::on_trigger_enter(wp::Collider& other) {
    GameplayManger& hud = *GameplayManger::Instance;
    hud.eatingEnemy = game_object();
    if (!other.compare_tag("Player")) return;
    if (hud.healthfill->fill_amount() >= 0.98f) {
        DeathEvent();
    } else {
        hud.coolingDown = true;
        hud.Btn_eat->set_active(true);
    }
}

void DeathEnemey::on_trigger_stay(wp::Collider& other) {
    if (!other.compare_tag("Player")) return;
    GameplayManger& hud = *GameplayManger::Instance;
    if (hud.eatfillicon->fill_amount() >= 0.97f) {
        hud.coolingDown = false;
        WolfAttactController::instance->Eat_False();
        DeathEvent();
    }
}

void DeathEnemey::on_trigger_exit(wp::Collider& other) {
    if (!other.compare_tag("Player")) return;
    GameplayManger::Instance->coolingDown = false;
    GameplayManger::Instance->Btn_eat->set_active(false);
}
