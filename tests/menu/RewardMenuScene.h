// A main-menu scene for the reward tests: the menu manager with the player data store, a
// reward dispatcher, the ad facade and the real reward pop-ups in the manager's list, on a
// local clock the test sets. Entering again rebuilds the scene as a return from play does.
#pragma once

#include <string>

#include <gtest/gtest.h>

#include "ads/MaxAdManager.h"
#include "core/PlayerDataController.h"
#include "gameplay/GpRewardHandler.h"
#include "menu/MmenuManager.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/scene.h"
#include "platform/store/debug_log.h"
#include "platform/store/persistent_data.h"
#include "platform/store/prefs.h"
#include "platform/system/local_clock.h"
#include "platform/system/url_opener.h"
#include "platform/ui/ui_screen.h"
#include "scenes/GameScenes.h"
#include "scenes/MainMenuParts.h"
#include "support/Frame.h"
#include "support/TempFolder.h"

class RewardMenuScene : public ::testing::Test {
protected:
    RewardMenuScene() {
        wp::set_persistent_data_path(folder.path());
        wp::Prefs::clear_memory();
        wp::clear_opened_urls();
        SetClock("2027-01-01T10:00:00");
        engine.add_scene("MainMenu", [this](wp::Scene& s) { Build(s); });
        engine.add_scene("GamePlay", [](wp::Scene& s) { s.create_object("Play"); });
    }
    ~RewardMenuScene() override { wp::Prefs::clear_memory(); }

    static wp::LocalTicks At(const std::string& text) {
        const auto at = wp::parse_local_time(text);
        EXPECT_TRUE(at.has_value()) << text;
        return at.value_or(0);
    }
    static void SetClock(const std::string& text) { wp::set_local_clock(At(text)); }

    // Enters the menu scene (again) at the clock's time and runs its first frame.
    void Enter() {
        engine.load_scene("MainMenu");
        engine.run_frame(kFrame);
    }
    void EnterAt(const std::string& time) {
        SetClock(time);
        Enter();
    }

    wp::GameObject* Find(const std::string& name) const { return engine.find_object(name); }
    bool Shown(const std::string& name) const {
        wp::GameObject* o = Find(name);
        return o != nullptr && o->active_in_hierarchy();
    }
    bool Press(const std::string& name) { return wp::press_button(engine, name); }
    PlayerDataSerializeable& Record() { return PlayerDataController::Instance->playerData; }
    wp::GameObject* SubMenu(MmenuManager::SubMenuNames name) const {
        return menu->subMenusList[static_cast<std::size_t>(name)].get();
    }

    TempFolder folder;
    wp::LogCapture log;
    wp::Engine engine;
    MmenuManager* menu = nullptr;
    wp::GameObject* rateDialog = nullptr;

private:
    void Build(wp::Scene& s) {
        // The facade survives scene changes: one for the whole run, as start-up makes it.
        if (!MaxAdManager::Instance.alive()) GameScenes::CreateStartUpSurvivors(s);
        menu =
            s.create_object("MenuManager")->add_component_with<MmenuManager>([](MmenuManager& m) {
                m.playerdataController = GameScenes::PlayerDataStoreTemplate();
            });
        s.create_object("RewardHandler")->add_component<GpRewardHandler>();
        const GameScenes::MenuUi ui{s, s.create_object("Canvas")};
        using Sub = MmenuManager::SubMenuNames;
        menu->subMenusList.resize(MmenuManager::kSubMenuCount);
        auto put = [&](Sub name, wp::GameObject* panel) {
            menu->subMenusList[static_cast<std::size_t>(name)] = panel;
        };
        put(Sub::Show_Advertisements, ui.Panel("AdOverlay", ""));
        put(Sub::FREE_COIN_POPUP, ui.Panel("FreeCoinPopup", ""));
        put(Sub::DAILY_REWARD_POPUP, MainMenuParts::BuildDailyRewardPopup(ui, *menu));
        menu->subMenusList[3] = ui.Panel("Unused", "");
        put(Sub::OUT_OF_CASH, MainMenuParts::BuildOutOfCashPopup(ui, *menu));
        put(Sub::EXIT, ui.Panel("ExitPopup", ""));
        put(Sub::Watch_Video, MainMenuParts::BuildWatchVideoPopup(ui, *menu));
        rateDialog = MainMenuParts::BuildRateDialog(ui, *menu);
    }
};
