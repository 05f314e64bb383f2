#include "menu/MmenuManager.h"

#include "core/PlayerDataController.h"
#include "platform/engine/engine.h"

wp::StaticRef<MmenuManager> MmenuManager::Instance;

void MmenuManager::awake() {
    Instance = this;
    if (!PlayerDataController::Instance.alive()) {
        wp::GameObject* store = wp::Engine::current().instantiate(playerdataController);
        store->set_active(true);
    }
}

void MmenuManager::AddGold(int goldAmount) {
    PlayerDataSerializeable& record = PlayerDataController::Instance->playerData;
    const int old = record.PlayerGold;
    currentNumber = initialNumber = static_cast<float>(old);
    record.PlayerGold = old + goldAmount;
    PlayerDataController::Instance->Save();
    _desiredNumber = static_cast<float>(record.PlayerGold);
    _startAddingCoins = true;
}
