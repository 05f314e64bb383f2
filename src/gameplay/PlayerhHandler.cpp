/*
 * Carries a death from the controller's event through a timed routine to GameplayManger::GameOver;
 * the subscription lasts from start to destroy.
 */
#include "gameplay/PlayerhHandler.h"

#include "gameplay/GameplayManger.h"
#include "platform/actors/character_controller.h"

void PlayerhHandler::start() {
    if (auto* controller = get_component<wp::CharacterController>())
        controller->on_death.add(this, &PlayerhHandler::Ondeath);
}

void PlayerhHandler::on_destroy() {
    if (auto* controller = get_component<wp::CharacterController>())
        controller->on_death.remove(this, &PlayerhHandler::Ondeath);
}

void PlayerhHandler::Ondeath() {
    start_routine(ShowContinueOffer());
}

// A revive within the wait (the "+" offer) leaves nothing to continue.
wp::Routine PlayerhHandler::ShowContinueOffer() {
    co_await wp::wait_seconds(4);
    auto* controller = get_component<wp::CharacterController>();
    // The controller is looked up again after the wait, and only a living one cancels the offer;
    // with no controller the offer still opens.
    if (controller != nullptr && !controller->is_dead()) co_return;
    GameplayManger::Instance->GameOver();
}

void PlayerhHandler::PlayerParticles() {
    dustparticle->play();
}
