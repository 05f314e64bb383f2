#include "core/PlayerData.h"
#include "core/PlayerDataController.h"
#include "core/SceneTable.h"
#include "menu/MmenuManager.h"
#include "platform/engine/scene.h"
#include "platform/ui/button_widget.h"
#include "platform/ui/scene_loader.h"
#include "platform/ui/text_widget.h"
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
    wp::SceneLoader* loader = AddSceneLoader(scene);

    // Until the menus, character selection and the level map arrive, the way on from the
    // menu is one button that starts the chosen level, as the level map's play will: save
    // the record, then load the play scene through the loader.
    wp::GameObject* canvas = scene.create_object("Canvas");
    AddWidget(scene, canvas, "Title", {0.5f, 0.3f}, {0, 0}, {600, 60})
        ->add_component<wp::TextWidget>("WILDPAW");
    AddWidget(scene, canvas, "PlayButton", {0.5f, 0.6f}, {0, 0}, {220, 72})
        ->add_component_with<wp::ButtonWidget>([loader](wp::ButtonWidget& b) {
            b.label = "Play";
            b.add_listener([loader] {
                if (PlayerDataController::Instance) PlayerDataController::Instance->Save();
                loader->load_scene(SceneTable::GamePlay);
            });
        });
}

}  // namespace GameScenes
