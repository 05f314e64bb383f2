// What a scene leaves for the next main menu: play sets these, the menu reads them when it
// opens. Both outlive every scene; the menu's classes keep their own names for them
// (MmenuManager::openLevelMapOnEntry, DailyRewardScript::activedialog).
#pragma once

struct MenuEntry {
    // The win panel's Next leads to the level map: the next menu opens there.
    static bool openLevelMap;
    // Play was entered in this run: the daily-reward pop-up opens by itself when a reward
    // is offered.
    static bool dailyRewardDialog;
};
