#include "menu/MmenuManager.h"
#include "scenes/MainMenuParts.h"

namespace MainMenuParts {

wp::GameObject* BuildCharacterSelection(const GameScenes::MenuUi& ui, MmenuManager&) {
    return ui.Panel("CharacterSelection", "CHOOSE YOUR ANIMAL", {1280, 720}, 0);
}

}  // namespace MainMenuParts
