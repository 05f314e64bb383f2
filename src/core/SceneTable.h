// Every scene name the game loads, and the build order.
//
// The build index carries meaning: 0 is the start-up scene, 1 the main menu (both count as
// menu scenes for banners), 2 and later are play scenes. Loads go one of three ways:
//   loader   — through the open scene's SceneLoader, behind its loading screen
//   direct   — at once by name, no loading screen
//   additive — in the background, beside the open scene
//
//   "MainMenu"   loader    GameplayManger.Home/restart, GamepauseManger.Home, Tutorial,
//                          LevelComplete.Next to the level map (after an earlier or the last level)
//   "Main Menu"  loader    LevelManager_sk.HomeButton (a second name for the main menu)
//   "GamePlay"   loader    MmenuManager.GotoGameplay (MConstant::Env_1), LevelUnlocker,
//                          GameplayManger.Retry, GamepauseManger.Retry, LevelComplete
//   "AdsTesting" direct    backseen; the default of MaxStarter::nextSceneName
//   "gpscene"    direct    the ad test bench's next-scene button
//   "LuckyWheel" additive  MaxAdManager::ShowAdWithGame
//   "Level<N>"   direct    LevelController::LoadLevel
#pragma once

#include <string>
#include <string_view>

struct SceneTable {
    static constexpr std::string_view StartUp = "StartUp";
    static constexpr std::string_view MainMenu = "MainMenu";
    static constexpr std::string_view MainMenuSecondName = "Main Menu";
    static constexpr std::string_view GamePlay = "GamePlay";
    static constexpr std::string_view AdsTesting = "AdsTesting";
    static constexpr std::string_view GpScene = "gpscene";
    static constexpr std::string_view LuckyWheel = "LuckyWheel";

    static constexpr int StartUpIndex = 0;
    static constexpr int MainMenuIndex = 1;
    static constexpr int GamePlayIndex = 2;
    static constexpr int AdsTestingIndex = 3;
    static constexpr int GpSceneIndex = 4;

    // "Level" followed by the number in decimal, no leading zeros.
    static std::string Level(int number) { return "Level" + std::to_string(number); }
    // True for build indices of menu scenes (start-up and main menu).
    static constexpr bool IsMenuScene(int build_index) { return build_index <= MainMenuIndex; }
};
