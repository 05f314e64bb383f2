#include "missions/LevelManager_sk.h"

#include <algorithm>
#include <climits>
#include <string>

#include "core/SceneTable.h"
#include "platform/engine/engine.h"
#include "platform/store/debug_log.h"
#include "platform/store/prefs.h"
#include "platform/ui/scene_loader.h"

wp::StaticRef<LevelManager_sk> LevelManager_sk::instance;

void LevelManager_sk::awake() {
    instance = this;
}

void LevelManager_sk::start() {
    ShowStoredLevel();
}

void LevelManager_sk::DeactivateBelow(int s) {
    const int end = std::min(s, static_cast<int>(Levels.size()));
    for (int i = 0; i < end; ++i)
        if (Levels[static_cast<size_t>(i)]) Levels[static_cast<size_t>(i)]->set_active(false);
}

void LevelManager_sk::ShowStoredLevel() {
    if (Levels.empty()) {
        wp::log_error("LevelManager_sk has no level roots; no level is shown");
        return;
    }
    int s = wp::Prefs::get_int(Key);
    // A stored level without a root (8 after a win on the last level followed by a return
    // to the menu, fewer roots than levels, a damaged store) is past the end of the
    // sequence, just as Next finds it after the last level: it wraps the same way, storing
    // 0 and showing root 0, so the key and the shown root agree and the next win counts on
    // from the first level.
    if (s < 0 || s >= static_cast<int>(Levels.size())) {
        wp::log(std::string(Key) + " " + std::to_string(s) +
                " has no level; back to level index 0");
        DeactivateBelow(s);
        wp::Prefs::set_int(Key, 0);
        s = 0;
    }
    DeactivateBelow(s);
    Levels[static_cast<size_t>(s)]->set_active(true);
}

void LevelManager_sk::LevelWin() {
    const int s = wp::Prefs::get_int(Key);
    // The largest int stays (no overflow); it has no root and wraps at the next start.
    wp::Prefs::set_int(Key, s < INT_MAX ? s + 1 : s);
    LevelWinPanel->set_active(true);
}

void LevelManager_sk::HomeButton() {
    wp::Engine::current().set_time_scale(1);
    wp::SceneLoader::load_through_active(SceneTable::MainMenuSecondName);
}

void LevelManager_sk::Next() {
    wp::Engine::current().set_time_scale(1);
    const int s = wp::Prefs::get_int(Key);
    if (s > LastLevel) {
        DeactivateBelow(s);
        wp::Prefs::set_int(Key, 0);
    }
    ShowStoredLevel();
}
