#include "core/PlayerData.h"
#include "core/PlayerDataController.h"
#include "menu/MmenuManager.h"
#include "platform/engine/scene.h"
#include "scenes/GameScenes.h"

namespace GameScenes {

wp::ObjectTemplate PlayerDataStoreTemplate() {
    return {"PlayerDataController", [](wp::GameObject& root) {
                root.add_component_with<PlayerData>([](PlayerData& data) {
                    data.PlayerGold = 100;
                    data.PlayerList = PlayerData::GameCharacters();
                });
                root.add_component_with<PlayerDataController>(
                    [&root](PlayerDataController& store) { store.PlayerDataObject = &root; });
            }};
}

void BuildMainMenu(wp::Scene& scene) {
    wp::GameObject* menu = scene.create_object("MenuManager");
    menu->add_component_with<MmenuManager>(
        [](MmenuManager& m) { m.playerdataController = PlayerDataStoreTemplate(); });
    AddSceneLoader(scene);
}

}  // namespace GameScenes
