// The main menu's manager: the one component that decides which menu and which pop-up is
// visible. It keeps the stack of visited menus for the back button, counts the coin total
// up whenever coins are added, opens the offers, the links and the exit pop-up, and starts
// play. It is also the service through which daily rewards, the free-coin video and the
// rewards of play add coins (AddGold, through the CoinPurse that its making opens), after
// its scene closed too.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "menu/VideoNotReadyNotice.h"
#include "platform/actors/audio_source.h"
#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/engine/routine.h"
#include "platform/engine/scene.h"
#include "platform/engine/static_ref.h"
#include "platform/ui/text_widget.h"

class MmenuManager : public wp::Component {
public:
    // Index into menusList.
    enum class MenuNames { MAIN_MENU = 0, CHARACTER_SELECTION = 1, LEVEL_SELECTION = 2 };
    // Index into subMenusList; the panel at index 3 is opened by nothing.
    enum class SubMenuNames {
        Show_Advertisements = 0,
        FREE_COIN_POPUP = 1,
        DAILY_REWARD_POPUP = 2,
        OUT_OF_CASH = 4,
        EXIT = 5,
        Watch_Video = 6,
    };
    static constexpr int kMenuCount = 3;
    static constexpr int kSubMenuCount = 7;

    // The menu manager created last in this run.
    static wp::StaticRef<MmenuManager> Instance;
    // Set by the win panel when its Next leads to the level map: the next menu opens there
    // (over character selection, as the player reaches it) rather than on the main menu.
    static bool& openLevelMapOnEntry;

    wp::Handle<wp::TextWidget> PlayerCoinText;
    MenuNames currentMenuName = MenuNames::MAIN_MENU;
    MenuNames previousMenuName = MenuNames::MAIN_MENU;
    SubMenuNames currentSubMenu = SubMenuNames::Show_Advertisements;
    std::vector<wp::Handle<wp::GameObject>> menusList;  // one per MenuNames value
    std::vector<wp::Handle<wp::GameObject>> subMenusList;  // seven, by SubMenuNames value
    std::vector<MenuNames> menusStack;  // visited menus, oldest first
    bool isSubMenuVisible = false;
    wp::Handle<wp::GameObject> backButton;
    float coinsAnimationTime = 1;  // the count-up lasts 1 / coinsAnimationTime seconds
    std::vector<wp::Handle<wp::GameObject>> PlayerModels;  // one per character id
    wp::ObjectTemplate playerdataController;  // the player data store, made when none exists
    wp::Handle<wp::GameObject> mainmenucam;  // the main menu's camera object
    wp::Handle<wp::GameObject> Animals;  // decoration shown only with the main menu
    wp::Handle<wp::GameObject> backfromlevel;  // back button of the level-selection panel
    wp::Handle<wp::AudioSource> CoinSound;  // enabled only while the count-up runs
    wp::Handle<wp::AudioSource> Sfx;  // plays Btnclik
    wp::AudioClip Btnclik;
    // Count-up state of the coin counter, in whole coins: shown value, start value, target
    // value. Whole numbers, since a float stops counting at 2^24 and cannot hold the
    // largest int; the count ends on the stored total whoever changed it meanwhile.
    int64_t currentNumber = 0;
    int64_t initialNumber = 0;
    int64_t _desiredNumber = 0;
    bool _startAddingCoins = false;
    wp::Handle<wp::GameObject> privacypolicy;
    wp::Handle<wp::GameObject> levelselection;  // holds the level map (LevelUnlocker)
    std::string env;  // the scene that play loads
    // Told when the free-coin offer is pressed before a video is ready.
    wp::Handle<VideoNotReadyNotice> videoNotReady;

    void awake() override;
    void on_enable() override;
    void start() override;
    void update() override;

    // Menus and pop-ups.
    void showMenu(MenuNames menuName);
    void showSubMenu(SubMenuNames menuName);
    void CloseSubMenu();
    void handleBackMenu();
    void StartMenuDrive();
    void ShowGunMenu();
    void BackToStartMenu();
    void levelselectionopen();
    void levelselectionclosed();
    void GotoGameplay();

    // Coins. AddGold pays through the CoinPurse and starts the count-up; it touches only the
    // record and these fields, so it works after the menu scene closed.
    void AddGold(int goldAmount);
    void RefreshData();
    void CoinAnimation();

    // Offers and pop-ups.
    void AddfreeCoin();
    void RewardedAd_coin();
    void opendailyReward();
    void Watchvideo();
    void openPlayerUnlockPopup();

    // Links and the app.
    void RateUs();
    void MoreGames();
    void PrivacyPolicy();
    void PrivacyOpen();
    void PrivacyClosed();
    void Exit();
    void ApplicationQuit();
    void StopAppOpen();
    static bool IsInternetConnection();

private:
    // The way to character selection: the overlay, then the menu's interstitial.
    wp::Routine Delay();
    void PlayClick();
    wp::GameObject* MenuPanel(MenuNames name) const;
    wp::GameObject* SubMenuPanel(SubMenuNames name) const;
    // Stops a count-up where it stands and shows `total`.
    void EndCount(int64_t total);

    // The share of the count-up done, 0 to 1.
    double countShare = 0;
};
