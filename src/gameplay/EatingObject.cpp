/*
 * Keeps the food touched last in one shared handle and feeds the character from it while the
 * manager's coolingDown flag is set. Entering sets handle and flag, update() advances the meal,
 * and leaving that food or finishing it clears both.
 */
#include "gameplay/EatingObject.h"

#include "gameplay/GameplayManger.h"
#include "gameplay/WolfAttactController.h"
#include "platform/engine/engine.h"
#include "platform/physics/collider.h"
#include "platform/store/debug_log.h"

wp::Handle<EatingObject> EatingObject::eaten_;

void EatingObject::on_trigger_enter(wp::Collider& other) {
    if (!other.compare_tag("Player")) return;
    wp::log("Enter into death state");
    eaten_ = this;
    GameplayManger::Instance->coolingDown = true;
    GameplayManger::Instance->Btn_eat->set_active(true);
}

// Leaving other food (or food already eaten) does not stop the meal in progress.
void EatingObject::on_trigger_exit(wp::Collider& other) {
    if (!other.compare_tag("Player")) return;
    wp::log("exit from eat");
    if (eaten_.get() != this) return;
    eaten_.reset();
    GameplayManger::Instance->coolingDown = false;
    GameplayManger::Instance->Btn_eat->set_active(false);
}

void EatingObject::update() {
    GameplayManger& hud = *GameplayManger::Instance;
    if (!hud.coolingDown || eaten_.get() != this) return;
    WolfAttactController::instance->Eat_True();
    // With a waitTime of 10, a frame of 0.02 s adds 0.002 to the ring and the same share of full
    // health.
    const float step = 1.0f / hud.waitTime * wp::Engine::current().delta_time();
    hud.eatfillicon->set_fill_amount(hud.eatfillicon->fill_amount() + step);
    hud.AddPlayerHealth(step);
    // A nearly full health bar also ends the meal, even if the ring has barely started.
    if (hud.eatfillicon->fill_amount() >= 0.98f || hud.healthfill->fill_amount() >= 0.98f) {
        WolfAttactController::instance->Eat_False();
        ResetEating();
        wp::log("ABC");
        // With the handle empty, a later exit from this food returns early and cannot stop a meal
        // begun since.
        eaten_.reset();
        if (wp::GameObject* food = game_object()->parent()) food->set_active(false);
    }
}

void EatingObject::ResetEating() {
    wp::log("reset eating");
    GameplayManger& hud = *GameplayManger::Instance;
    hud.coolingDown = false;
    hud.eatfillicon->set_fill_amount(0);
    hud.Btn_eat->set_active(false);
}
