// A headless run of the game opened in the main menu, with helpers to find, press and
// look at its widgets by object name.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/PlayerDataController.h"
#include "menu/MmenuManager.h"
#include "platform/ui/ui_screen.h"
#include "support/PlayScene.h"

class MenuScene : public PlayScene {
protected:
    void OpenMenu() { Open("MainMenu"); }

    MmenuManager& menu() { return *MmenuManager::Instance; }
    PlayerDataSerializeable& record() { return PlayerDataController::Instance->playerData; }

    wp::GameObject* Find(const std::string& name) {
        return engine().active_scene()->find_object(name);
    }
    // Active in the hierarchy: what a player sees.
    bool Shown(const std::string& name) {
        wp::GameObject* o = Find(name);
        return o != nullptr && o->active_in_hierarchy();
    }
    // Presses a shown button as a player would; false when it is hidden or not pressable.
    bool Click(const std::string& name) { return wp::press_button(engine(), name); }
};
