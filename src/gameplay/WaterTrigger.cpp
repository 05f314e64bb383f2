/*
 * Keeps one flag per pond and combines the flags of the whole scene on exit, so the drink button
 * depends on all ponds together.
 */
#include "gameplay/WaterTrigger.h"

#include "gameplay/GameplayManger.h"
#include "platform/engine/game_object.h"
#include "platform/engine/scene.h"
#include "platform/physics/collider.h"
#include "platform/store/debug_log.h"

void WaterTrigger::on_trigger_enter(wp::Collider& other) {
    if (!other.compare_tag("Animal")) return;
    animalInside = true;
    drinkButton->set_active(true);
    GameplayManger::Instance->waterPannel->set_active(false);
}

void WaterTrigger::on_trigger_exit(wp::Collider& other) {
    if (!other.compare_tag("Animal")) return;
    // Cleared before the scan below, which includes this pond; otherwise its own flag would keep
    // the button shown.
    animalInside = false;
    bool still_in_water = false;
    if (const wp::Scene* scene = game_object()->scene())
        for (const WaterTrigger* pond : scene->find_components<WaterTrigger>())
            still_in_water |= pond->animalInside;
    if (!still_in_water) drinkButton->set_active(false);
    // Entering hides the warning at any thirst, leaving only at a full bar.
    if (GameplayManger::Instance->thirstFill->fill_amount() == 1.0f) {
        wp::log("on trigger exit");
        GameplayManger::Instance->waterPannel->set_active(false);
    }
}
