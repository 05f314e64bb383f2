/*
 * Toggles the button alone; the manager's coolingDown flag, which drives eating, stays unchanged.
 */
#include "gameplay/EatTarget.h"

#include "gameplay/GameplayManger.h"
#include "platform/store/debug_log.h"

void EatTarget::Eating(bool eating) {
    GameplayManger::Instance->Btn_eat->set_active(eating);
    wp::log("eating123");
}
