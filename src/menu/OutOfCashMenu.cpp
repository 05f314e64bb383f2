/*
 * Fills the two coin texts from the player record whenever the pop-up is enabled; a total that
 * changes while it is open appears at the next opening. Without a store or a fitting browsed
 * index, both texts keep their old content.
 */
#include "menu/OutOfCashMenu.h"

#include <cstdint>
#include <string>

#include "core/PlayerDataController.h"
#include "platform/store/debug_log.h"

void OutOfCashMenu::on_enable() {
    if (!PlayerDataController::Instance) {
        wp::log_error("out of cash: no player data");
        return;
    }
    playerData = &PlayerDataController::Instance->playerData;
    const int browsed = playerData->SelectedPlayer_temp;
    if (browsed < 0 || browsed >= playerData->PlayerList.Count()) {
        wp::log_error("out of cash: no character " + std::to_string(browsed));
        return;
    }
    // In 64 bits: a price and a balance of any stored size give the true difference.
    const std::int64_t missing = std::int64_t{playerData->PlayerList[browsed].UnlockPrice} -
                                 std::int64_t{playerData->PlayerGold};
    // A price of 500 against 320 coins shows 180.
    if (requiredCoins) requiredCoins->set_text(std::to_string(missing));
    if (totalCoins) totalCoins->set_text(std::to_string(playerData->PlayerGold));
}
