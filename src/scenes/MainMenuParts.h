// The pieces the MainMenu builder puts together. Each adds its panel (and what belongs to
// it) under the menu's canvas and wires it to the menu manager; the builder places the
// panels in the manager's lists in the order of the menu enumerations.
#pragma once

#include "scenes/MenuUi.h"

class MmenuManager;
class VideoNotReadyNotice;

namespace MainMenuParts {

// Character selection (MmenuManager's CHARACTER_SELECTION menu): the panel with the stat
// bars, price, buy, select, next and previous; the stand with one model per character
// (MmenuManager::PlayerModels, by character id); the camera rig and its look points.
// Returns the panel.
wp::GameObject* BuildCharacterSelection(const GameScenes::MenuUi& ui, MmenuManager& menu);

// The daily-reward pop-up (DAILY_REWARD_POPUP) with its seven day tiles.
wp::GameObject* BuildDailyRewardPopup(const GameScenes::MenuUi& ui, MmenuManager& menu);
// The watch-video pop-up (Watch_Video): the row of watch-limited reward buttons.
wp::GameObject* BuildWatchVideoPopup(const GameScenes::MenuUi& ui, MmenuManager& menu);
// The "video not ready" line of a reward pop-up, hidden, at `offset` from its centre.
VideoNotReadyNotice* AddVideoNotReadyNotice(const GameScenes::MenuUi& ui, wp::GameObject* popup,
                                            glm::vec2 offset);
// The out-of-cash pop-up (OUT_OF_CASH): coins owned and coins missing.
wp::GameObject* BuildOutOfCashPopup(const GameScenes::MenuUi& ui, MmenuManager& menu);
// The rate dialog, hidden; returns it (the main menu's rate button shows it).
wp::GameObject* BuildRateDialog(const GameScenes::MenuUi& ui, MmenuManager& menu);
// The more-apps panel, hidden; `moreGamesButton` (the main panel's) opens it and is shown
// only while its list has entries.
void BuildMoreAppsPanel(const GameScenes::MenuUi& ui, wp::GameObject* moreGamesButton);

}  // namespace MainMenuParts
