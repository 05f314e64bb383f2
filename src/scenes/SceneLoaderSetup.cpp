/*
 * Assembles the object tree for scene changes: a root with the loader, a loading screen below it
 * and a label with changing texts below that. The tree is built first because the components are
 * wired to each other by pointer. The loader then receives the screen, the scene names and an
 * alias.
 */
#include "core/LoadingText.h"
#include "core/SceneTable.h"
#include "platform/engine/scene.h"
#include "platform/ui/scene_loader.h"
#include "platform/ui/text_widget.h"
#include "scenes/GameScenes.h"

namespace GameScenes {

wp::SceneLoader* AddSceneLoader(wp::Scene& scene) {
    wp::GameObject* root = scene.create_object("SceneLoader");
    wp::GameObject* screen = scene.create_object("LoadingScreen", root);
    // Only the screen and its label start hidden; the loader sits on the root, which stays active.
    screen->set_active(false);
    wp::GameObject* label = scene.create_object("LoadingLabel", screen);
    auto* text = label->add_component<wp::TextWidget>();
    label->add_component_with<LoadingText>([text](LoadingText& l) {
        l.text = text;
        l.loadingStrings = {"Tracking the scent...", "Sharpening claws...", "Finding the pack...",
                            "Marking territory...", "Almost there..."};
    });
    return root->add_component_with<wp::SceneLoader>([screen](wp::SceneLoader& loader) {
        loader.loading_screen = screen;
        loader.scenes = {std::string(SceneTable::MainMenu), std::string(SceneTable::GamePlay)};
        // The level flow's home button asks for the main menu by its second name.
        loader.aliases = {
            {std::string(SceneTable::MainMenuSecondName), std::string(SceneTable::MainMenu)}};
    });
}

}  // namespace GameScenes
