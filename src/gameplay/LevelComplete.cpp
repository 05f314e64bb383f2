#include "gameplay/LevelComplete.h"

#include <climits>
#include <string>

#include "core/SceneTable.h"
#include "missions/GameLevelCallHandler.h"
#include "platform/engine/time.h"
#include "platform/store/debug_log.h"
#include "platform/store/prefs.h"
#include "platform/ui/scene_loader.h"

void LevelComplete::Next() {
    const int current = wp::Prefs::get_int("CurrentLevsls");
    const int complete = wp::Prefs::get_int("CompleteLevels");
    // A damaged store holding the largest int stays there rather than wrapping negative.
    if (current == complete && complete < INT_MAX) {
        wp::Prefs::set_int("CompleteLevels", complete + 1);
        wp::Prefs::set_int("CurrentLevsls", current + 1);
        wp::log("CompleteLevels1" + std::to_string(complete + 1));
        wp::Prefs::save();  // a won level stays won if the app goes before the next save
    }
    LoadGamePlay();
}

void LevelComplete::Restart() {
    wp::log("restart");
    if (GameLevelCallHandler::instance) {
        GameLevelCallHandler& levels = *GameLevelCallHandler::instance;
        const int index = levels.selectedLevel;
        if (index >= 0 && index < static_cast<int>(levels.level.size()) &&
            levels.level[static_cast<size_t>(index)])
            levels.level[static_cast<size_t>(index)]->set_active(true);
    }
    LoadGamePlay();
}

void LevelComplete::LoadGamePlay() {
    wp::Time::set_time_scale(1);
    wp::SceneLoader::load_through_active(SceneTable::GamePlay);
}
