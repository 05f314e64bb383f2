#include "menu/MmenuManager.h"
#include "scenes/MainMenuParts.h"

namespace MainMenuParts {

wp::GameObject* BuildDailyRewardPopup(const GameScenes::MenuUi& ui, MmenuManager&) {
    return ui.Panel("DailyRewardPopup", "DAILY REWARDS");
}
wp::GameObject* BuildWatchVideoPopup(const GameScenes::MenuUi& ui, MmenuManager&) {
    return ui.Panel("WatchVideoPopup", "WATCH AND EARN");
}
wp::GameObject* BuildOutOfCashPopup(const GameScenes::MenuUi& ui, MmenuManager&) {
    return ui.Panel("OutOfCashPopup", "NOT ENOUGH COINS");
}
wp::GameObject* BuildRateDialog(const GameScenes::MenuUi& ui, MmenuManager&) {
    return ui.Panel("RateDialog", "ENJOYING WILDPAW?");
}

}  // namespace MainMenuParts
