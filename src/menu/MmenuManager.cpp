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
