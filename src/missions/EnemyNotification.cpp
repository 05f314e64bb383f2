/*
 * Turns the player's entry into the volume into the start of the level's mission, using the
 * singletons of the gameplay and dialog code.
 */
#include "missions/EnemyNotification.h"

#include "gameplay/GameplayManger.h"
#include "missions/GameLevelCallManager.h"
#include "missions/LevelStartDialogHandler.h"
#include "platform/engine/engine.h"
#include "platform/physics/collider.h"
#include "platform/store/debug_log.h"

void EnemyNotification::on_trigger_enter(wp::Collider& other) {
    if (!other.compare_tag("Player")) return;
    wp::log("trigger with player");
    GameplayManger::Instance->gamelevelmanager->set_active(true);
    // This also stops the countdown without scheduling another dialog, which ResetQuestDialog
    // would do.
    LevelStartDialogHandler::instance->QDM->YesButtonPressed();
    wp::Engine::current().destroy(game_object());
}
