#include "missions/GameLevelCallHandler.h"

#include <string>

#include "core/LevelInPlay.h"
#include "platform/store/debug_log.h"
#include "platform/store/prefs.h"

wp::StaticRef<GameLevelCallHandler> GameLevelCallHandler::instance;

void GameLevelCallHandler::awake() {
    instance = this;
    LevelInPlay::SetShowSelected(&ShowSelected);
}

void GameLevelCallHandler::ShowSelected() {
    if (!instance) return;
    GameLevelCallHandler& levels = *instance;
    const int index = levels.selectedLevel;
    if (index >= 0 && index < static_cast<int>(levels.level.size()) &&
        levels.level[static_cast<size_t>(index)])
        levels.level[static_cast<size_t>(index)]->set_active(true);
}

void GameLevelCallHandler::start() {
    const int stored = wp::Prefs::get_int("CurrentLevsls");
    wp::log("CurrentLevsls_ GP" + std::to_string(stored));
    if (level.empty()) {
        wp::log_error("GameLevelCallHandler has no level roots; no level is activated");
        return;
    }
    // The win flow raises "CurrentLevsls" one past the last level after the last win, and a
    // damaged store may hold anything: such a value plays the last level (a negative one the
    // first), as the level file does, so the player is never left without a level.
    const int last = static_cast<int>(level.size()) - 1;
    selectedLevel = stored < 0 ? 0 : (stored > last ? last : stored);
    if (selectedLevel != stored)
        wp::log("CurrentLevsls " + std::to_string(stored) + " has no level; playing level index " +
                std::to_string(selectedLevel));
    Checklevel();
}

void GameLevelCallHandler::Checklevel() {
    if (selectedLevel < 0 || selectedLevel >= static_cast<int>(level.size())) {
        wp::log_error("level index " + std::to_string(selectedLevel) + " has no root of " +
                      std::to_string(level.size()));
        return;
    }
    wp::GameObject& chosen = *level[static_cast<size_t>(selectedLevel)];
    chosen.set_active(true);
    wp::log(wp::to_log_text(chosen));
    // An empty slot has nothing to switch off.
    for (const auto& root : level)
        if (root) root->set_active(false);
    chosen.set_active(true);
}
