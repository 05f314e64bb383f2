/*
 * Plays the character's actions and its water effects. An action raises the action layer, sets an
 * animator parameter and leaves the way back to timed calls: Offlayerweight drops the layer and
 * ButtonActive unlocks the HUD buttons. Eating locks no buttons and has its layer drop scheduled
 * by Eat_False. The trigger methods count the waters the character stands in, so overlapping ponds
 * act as one.
 */
#include "gameplay/WolfAttactController.h"

#include <algorithm>

#include "gameplay/GameplayManger.h"
#include "platform/store/debug_log.h"

wp::StaticRef<WolfAttactController> WolfAttactController::instance;

void WolfAttactController::awake() {
    instance = this;
}

void WolfAttactController::LockButtons(const char* line) {
    for (const auto& button : GameplayManger::Instance->gameplaybutton) {
        if (line != nullptr) wp::log(line);
        button->set_interactable(false);
        // Sits in the loop, so each button schedules an unlock of the whole list and an empty list
        // schedules none.
        invoke("ButtonActive", 1.0, [this] { ButtonActive(); });
    }
}

// The earliest scheduled drop ends the layer of every action started meanwhile.
void WolfAttactController::RaiseActionLayer(double drop_after) {
    wolfanim->set_layer_weight(ActionLayer, 1);
    invoke("Offlayerweight", drop_after, [this] { Offlayerweight(); });
}

// The buttons unlock after 1.0 s and the layer drops after 1.2 s, so a new action can start in the
// 0.2 s while this drop is still pending.
void WolfAttactController::WolfAttack1() {
    wp::log("image active");
    wolfanim->set_layer_weight(ActionLayer, 1);
    wolfanim->set_trigger("attack1");
    LockButtons(nullptr);
    invoke("Offlayerweight", 1.2, [this] { Offlayerweight(); });
}

void WolfAttactController::WolfAttack2() {
    wolfanim->set_layer_weight(ActionLayer, 1);
    wolfanim->set_trigger("attack8");
    LockButtons("offlayerweight123");
    invoke("Offlayerweight", 1.2, [this] { Offlayerweight(); });
    wp::log("wolfattack2");
}

void WolfAttactController::Jump() {
    wp::log("jUMP 123");
    Wolfjump();
}

void WolfAttactController::Wolfjump() {
    wolfanim->set_layer_weight(ActionLayer, 1);
    wolfanim->set_trigger("jump");
    LockButtons("offlayerweight123");
    invoke("Offlayerweight", 1.1, [this] { Offlayerweight(); });
}

void WolfAttactController::Eat_True() {
    // No drop is scheduled here, since the end of eating decides when it is due.
    wolfanim->set_layer_weight(ActionLayer, 1);
    wolfanim->set_bool("eat", true);
}

void WolfAttactController::Eat_False() {
    wp::log("eat false");
    GameplayManger::Instance->Btn_eat->set_active(false);
    wolfanim->set_bool("eat", false);
    // The layer keeps its weight for 1.1 s after the eat flag clears, then drops.
    RaiseActionLayer(1.1);
}

void WolfAttactController::Offlayerweight() {
    wolfanim->set_layer_weight(ActionLayer, 0);
}

void WolfAttactController::ButtonActive() {
    for (const auto& button : GameplayManger::Instance->gameplaybutton)
        button->set_interactable(true);
}

void WolfAttactController::AttackColliderOn() {
    attck1->set_enabled(true);
}
void WolfAttactController::AttackCollideroFF() {
    attck1->set_enabled(false);
}
void WolfAttactController::AttackColliderOn1() {
    attck2->set_enabled(true);
}
void WolfAttactController::AttackCollideroFF1() {
    attck2->set_enabled(false);
}

void WolfAttactController::bearattacksound() {
    wp::log("attack sound");
    bear->play_one_shot(clip);
}

void WolfAttactController::ParticlesDisable() {
    dustparticles->pause();
}

void WolfAttactController::on_trigger_enter(wp::Collider& other) {
    if (!other.compare_tag("Water")) return;
    ++watersInside;
    wp::log("enter into the water");
    waterparticle->game_object()->set_active(true);
    waterparticle->play();
    bear->play_one_shot(watersound);
    GameplayManger& hud = *GameplayManger::Instance;
    // At 0.98 or below the drink ring restarts from empty; at 0.99 it stays as it is.
    if (hud.thirstFill->fill_amount() <= 0.98f) {
        wp::log("thirstfill 123");
        hud.fillIcon->set_fill_amount(0);
    }
    hud.water->game_object()->set_active(true);
}

// Only leaving the last water hides the drink button: a carcass, food or zone left while
// standing in a pond would otherwise take it away for as long as the character stays.
void WolfAttactController::on_trigger_exit(wp::Collider& other) {
    if (!other.compare_tag("Water")) return;
    wp::log("exit from the water");
    // In two overlapping ponds the count is 2: leaving one gives 1 and returns early, leaving the
    // other gives 0 and runs the lines below. The clamp keeps an exit without a counted enter from
    // going to -1, which would make the next enter count as 0.
    watersInside = std::max(0, watersInside - 1);
    if (watersInside > 0) return;
    waterparticle->stop();
    waterparticle->game_object()->set_active(false);
    GameplayManger::Instance->water->game_object()->set_active(false);
}
