// The main menu's manager in the real menu scene: the back stack and the pop-ups, the coin
// counter, the way to character selection, the links and quitting.
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "ads/MaxAdManager.h"
#include "gameplay/GpRewardHandler.h"
#include "platform/actors/audio_source.h"
#include "platform/engine/engine.h"
#include "platform/system/url_opener.h"
#include "support/MenuScene.h"

namespace {

using Menu = MmenuManager::MenuNames;
using SubMenu = MmenuManager::SubMenuNames;

class MenuManager : public MenuScene {
protected:
    void SetUp() override { OpenMenu(); }
};

TEST_F(MenuManager, OpensOnTheMainMenuWithTheRecordsCoins) {
    EXPECT_TRUE(Shown("MainMenuPanel"));
    EXPECT_FALSE(Shown("CharacterSelection"));
    EXPECT_TRUE(Shown("BackButton"));
    EXPECT_EQ(menu().menusStack, std::vector<Menu>{Menu::MAIN_MENU});
    EXPECT_EQ(Text("CoinText"), std::to_string(record().PlayerGold));
    EXPECT_TRUE(log.contains("Mainmenu 123"));
    // The lists follow the enumerations.
    ASSERT_EQ(menu().menusList.size(), 3u);
    ASSERT_EQ(menu().subMenusList.size(), 7u);
    EXPECT_EQ(menu().subMenusList[static_cast<int>(SubMenu::EXIT)]->name(), "ExitPopup");
    EXPECT_EQ(menu().subMenusList[static_cast<int>(SubMenu::FREE_COIN_POPUP)]->name(),
              "FreeCoinPopup");
}

TEST_F(MenuManager, BackOnTheRootMenuAsksBeforeQuittingAndQuitEndsTheRun) {
    ASSERT_TRUE(Click("BackButton"));
    EXPECT_TRUE(log.contains("exit from"));
    EXPECT_TRUE(log.contains("EXIT"));
    EXPECT_TRUE(Shown("ExitPopup"));
    EXPECT_FALSE(engine().quit_requested());

    ASSERT_TRUE(Click("ExitNoButton"));
    EXPECT_FALSE(Shown("ExitPopup"));
    EXPECT_FALSE(menu().isSubMenuVisible);

    ASSERT_TRUE(Click("BackButton"));
    ASSERT_TRUE(Click("ExitYesButton"));
    EXPECT_TRUE(engine().quit_requested());
}

TEST_F(MenuManager, BackWithAPopUpOpenClosesItAndLeavesTheMenusAlone) {
    ASSERT_TRUE(Click("FreeCoinsButton"));
    EXPECT_TRUE(Shown("FreeCoinPopup"));
    menu().handleBackMenu();
    EXPECT_FALSE(Shown("FreeCoinPopup"));
    EXPECT_TRUE(Shown("MainMenuPanel"));
    EXPECT_EQ(menu().menusStack, std::vector<Menu>{Menu::MAIN_MENU});
    EXPECT_TRUE(log.contains("main menu"));
}

TEST_F(MenuManager, OnlyOnePopUpStandsAtATime) {
    menu().showSubMenu(SubMenu::FREE_COIN_POPUP);
    menu().showSubMenu(SubMenu::EXIT);
    EXPECT_FALSE(Shown("FreeCoinPopup"));
    EXPECT_TRUE(Shown("ExitPopup"));
    EXPECT_EQ(menu().currentSubMenu, SubMenu::EXIT);
}

TEST_F(MenuManager, BackRemovesTheOldestEntryEqualToTheTop) {
    menu().StartMenuDrive();
    menu().BackToStartMenu();
    menu().StartMenuDrive();
    ASSERT_EQ(menu().menusStack, (std::vector<Menu>{Menu::MAIN_MENU, Menu::CHARACTER_SELECTION,
                                                    Menu::MAIN_MENU, Menu::CHARACTER_SELECTION}));
    menu().handleBackMenu();
    EXPECT_EQ(menu().menusStack,
              (std::vector<Menu>{Menu::MAIN_MENU, Menu::MAIN_MENU, Menu::CHARACTER_SELECTION}));
    EXPECT_EQ(menu().currentMenuName, Menu::MAIN_MENU);
    EXPECT_TRUE(Shown("MainMenuPanel"));
    EXPECT_FALSE(Shown("CharacterSelection"));
    EXPECT_TRUE(Shown("Animals"));
    EXPECT_TRUE(log.contains("main menu1"));
}

TEST_F(MenuManager, PlayGoesToCharacterSelectionThroughTheInterstitialOverlay) {
    ASSERT_TRUE(Click("PlayButton"));
    EXPECT_TRUE(Shown("CharacterSelection"));
    EXPECT_FALSE(Shown("MainMenuPanel"));
    EXPECT_FALSE(Shown("Animals"));
    EXPECT_FALSE(Shown("BackButton"));
    EXPECT_TRUE(log.contains("Mainmenu 234"));
    // The overlay goes up directly: no pop-up counts as open.
    EXPECT_TRUE(Shown("AdvertisementOverlay"));
    EXPECT_FALSE(menu().isSubMenuVisible);
    MaxAdManager::Instance->isShowingAd = false;
    Run(0.5);
    EXPECT_TRUE(Shown("AdvertisementOverlay"));
    EXPECT_FALSE(MaxAdManager::Instance->isShowingAd);
    Run(0.35);
    EXPECT_TRUE(MaxAdManager::Instance->isShowingAd);  // the interstitial was asked for
    Run(0.25);
    EXPECT_FALSE(Shown("AdvertisementOverlay"));
}

TEST_F(MenuManager, CoinCounterCountsUpToTheNewTotalInOneSecond) {
    record().PlayerGold = 1000;
    menu().RefreshData();
    menu().AddGold(300);
    EXPECT_EQ(record().PlayerGold, 1300);
    EXPECT_EQ(Saved().PlayerGold, 1300);  // stored before any animation
    Frames(1);
    const int first = std::stoi(Text("CoinText"));
    EXPECT_GE(first, 1000);
    EXPECT_LT(first, 1300);
    EXPECT_TRUE(menu().CoinSound->enabled());
    Run(0.5);
    const int half = std::stoi(Text("CoinText"));
    EXPECT_GT(half, 1100);
    EXPECT_LT(half, 1300);
    Run(0.55);
    EXPECT_EQ(Text("CoinText"), "1300");
    EXPECT_FALSE(menu()._startAddingCoins);
    EXPECT_FALSE(menu().CoinSound->enabled());
}

TEST_F(MenuManager, ASecondAddGoldRestartsFromTheTotalBeforeItAndZeroAnimatesNothing) {
    record().PlayerGold = 100;
    menu().AddGold(100);
    Run(0.5);
    menu().AddGold(50);
    EXPECT_EQ(menu().initialNumber, 200);
    EXPECT_EQ(menu().currentNumber, 200);
    Run(1.1);
    EXPECT_EQ(Text("CoinText"), "250");

    menu().AddGold(0);
    Frames(2);
    EXPECT_EQ(Text("CoinText"), "250");
    EXPECT_FALSE(menu().CoinSound->enabled());
    EXPECT_EQ(record().PlayerGold, 250);
}

// A purchase during the count-up: the counter ends on the coins held, not on the count's
// old target.
TEST_F(MenuManager, APurchaseDuringTheCountUpEndsTheCounterOnTheCoinsHeld) {
    record().PlayerGold = 100;
    menu().AddGold(300);
    Run(0.3);
    // What the buy button does: coins spent, the counter refreshed.
    record().PlayerGold -= 300;
    menu().RefreshData();
    Run(1.2);
    EXPECT_EQ(Text("CoinText"), "100");
    EXPECT_FALSE(menu().CoinSound->enabled());
    // Coins spent by a writer that does not refresh the counter end the count too.
    menu().AddGold(300);
    Run(0.3);
    record().PlayerGold = 50;
    Run(1.2);
    EXPECT_EQ(Text("CoinText"), "50");
    EXPECT_FALSE(menu()._startAddingCoins);
}

// Totals a float cannot count: past 2^24 and at the largest int the count still ends on
// the stored total, and the coin sound with it.
TEST_F(MenuManager, TheCountUpEndsOnLargeTotalsExactly) {
    const struct {
        int start, added;
        const char* shown;
    } cases[] = {
        {16'777'216, 300, "16777516"},
        {16'777'216, 1, "16777217"},
        {INT_MAX - 10, 300, "2147483647"},
    };
    for (const auto& c : cases) {
        record().PlayerGold = c.start;
        menu().AddGold(c.added);
        Run(0.5);
        EXPECT_TRUE(menu().CoinSound->enabled()) << c.shown;
        Run(0.6);
        EXPECT_EQ(Text("CoinText"), c.shown);
        EXPECT_FALSE(menu().CoinSound->enabled()) << c.shown;
        EXPECT_FALSE(menu()._startAddingCoins) << c.shown;
    }
}

// A save file may hold any coin count: a payment stops at the largest int rather than
// wrapping to a debt.
TEST_F(MenuManager, APaymentOnACoinCountNearTheLargestIntStopsThere) {
    record().PlayerGold = INT_MAX - 10;
    menu().AddGold(300);
    EXPECT_EQ(record().PlayerGold, INT_MAX);
    EXPECT_EQ(Saved().PlayerGold, INT_MAX);
}

TEST_F(MenuManager, PrivacyPanelStopsGameTimeWhileItIsOpen) {
    ASSERT_TRUE(Click("PrivacyButton"));
    EXPECT_TRUE(Shown("PrivacyPanel"));
    EXPECT_EQ(wp::Engine::current().time_scale(), 0.0f);
    ASSERT_TRUE(Click("PrivacyCloseButton"));
    EXPECT_FALSE(Shown("PrivacyPanel"));
    EXPECT_EQ(wp::Engine::current().time_scale(), 1.0f);
}

TEST_F(MenuManager, LinksOpenTheStoreTheDeveloperAndThePolicyPages) {
    wp::clear_opened_urls();
    menu().RateUs();
    menu().MoreGames();  // the "More games" button opens the more-apps panel instead
    ASSERT_TRUE(Click("PrivacyButton"));
    ASSERT_TRUE(Click("PrivacyReadButton"));
    const std::vector<std::string>& urls = wp::opened_urls();
    ASSERT_EQ(urls.size(), 3u);
    for (const std::string& url : urls) {
        EXPECT_EQ(url.rfind("https://", 0), 0u) << url;
        EXPECT_TRUE(log.contains("open url " + url));
    }
}

TEST_F(MenuManager, FreeCoinsPayThreeHundredWhenTheVideoCompletes) {
    record().PlayerGold = 40;
    ASSERT_TRUE(Click("FreeCoinsButton"));
    // Before the ad services have a video the press says so and asks for nothing.
    if (!MaxAdManager::Instance->RewardedAdReady()) {
        ASSERT_TRUE(Click("FreeCoinWatchButton"));
        EXPECT_TRUE(Shown("VideoNotReady"));
        EXPECT_EQ(GpRewardHandler::RewardType, GpRewardHandler::RewardAdType::None);
    }
    for (int i = 0; i < 300 && !MaxAdManager::Instance->RewardedAdReady(); ++i) Run(0.1);
    ASSERT_TRUE(MaxAdManager::Instance->RewardedAdReady());
    ASSERT_TRUE(Click("FreeCoinWatchButton"));
    MaxAdManager::RewardedAdDoneEvent.raise();
    EXPECT_EQ(record().PlayerGold, 340);
    EXPECT_TRUE(Shown("FreeCoinPopup"));  // the offer stays until it is closed
    ASSERT_TRUE(Click("FreeCoinCloseButton"));
    EXPECT_FALSE(Shown("FreeCoinPopup"));
}

TEST_F(MenuManager, UnlockPopUpOpensOnlyWhenTheBrowsedCharacterCostsMoreThanTheCoins) {
    record().SelectedPlayer_temp = 1;
    record().PlayerGold = record().PlayerList[1].UnlockPrice;
    menu().openPlayerUnlockPopup();
    EXPECT_FALSE(menu().isSubMenuVisible);
    record().PlayerGold -= 1;
    menu().openPlayerUnlockPopup();
    EXPECT_TRUE(menu().isSubMenuVisible);
    EXPECT_EQ(menu().currentSubMenu, SubMenu::OUT_OF_CASH);
}

TEST_F(MenuManager, PlayFromTheLevelMapSavesTheRecordBeforeTheSceneLoads) {
    record().PlayerGold = 4321;  // changed in memory only
    menu().GotoGameplay();
    EXPECT_EQ(Saved().PlayerGold, 4321);
    Frames(3);
    EXPECT_EQ(engine().active_scene()->name(), "GamePlay");
}

TEST_F(MenuManager, AWaitingDailyRewardIsMarkedOnItsButtonUntilCollected) {
    EXPECT_TRUE(Shown("DailyRewardBadge"));  // a new install: day 1 waits
    ASSERT_TRUE(Click("DailyRewardButton"));
    ASSERT_TRUE(Click("Day1Collect"));
    EXPECT_FALSE(Shown("DailyRewardBadge"));
}

}  // namespace
