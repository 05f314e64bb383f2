/*
 * Switches the menu panels and pop-ups, counts the coin total up after a payment, and sends the
 * player into play. showMenu pushes each menu onto menusStack, showSubMenu marks a pop-up through
 * isSubMenuVisible without touching the stack, and handleBackMenu unwinds both, the pop-up first.
 * AddGold sets the start and target of a count that update advances frame by frame until EndCount
 * closes it. awake has to run before on_enable, since it registers Instance and makes the player
 * data store whose gold the menu then shows.
 */
#include "menu/MmenuManager.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "ads/MaxAdManager.h"
#include "core/CoinPurse.h"
#include "core/DeploymentSettings.h"
#include "core/MConstant.h"
#include "core/MenuEntry.h"
#include "core/PlayerDataController.h"
#include "gameplay/GpRewardHandler.h"
#include "menu/CameraInputDemo.h"
#include "menu/PlayerSelection.h"
#include "platform/engine/engine.h"
#include "platform/engine/routine.h"
#include "platform/store/debug_log.h"
#include "platform/system/network_reachability.h"
#include "platform/system/url_opener.h"
#include "platform/ui/scene_loader.h"

wp::StaticRef<MmenuManager> MmenuManager::Instance;
// Another name for the same bool as MenuEntry::openLevelMap: clearing it in start clears it there
// too.
bool& MmenuManager::openLevelMapOnEntry = MenuEntry::openLevelMap;

namespace {

// The purse pays through the menu manager made last, as play always has.
void PayThroughLastMenu(int32_t amount) {
    MmenuManager::Instance->AddGold(amount);
}

// The character selection's model root, while the selection is live.
wp::GameObject* LiveSelectionRoot() {
    // Instance can stay alive while the selection is disabled, so the flag is tested too; without
    // it, closing a pop-up over the main menu would bring the character models up.
    if (!PlayerSelection::Instance.alive() || !PlayerSelection::Instance->Player_Selection)
        return nullptr;
    return PlayerSelection::Instance->PlayerFbxRoot.get();
}

wp::GameObject* SelectionCameraRig() {
    if (!CameraInputDemo::instance.alive()) return nullptr;
    return CameraInputDemo::instance->CameraLook.get();
}

}  // namespace

wp::GameObject* MmenuManager::MenuPanel(MenuNames name) const {
    const auto i = static_cast<std::size_t>(name);
    return i < menusList.size() ? menusList[i].get() : nullptr;
}

// Null when the list is too short for the value: EXIT is 5, so a list of five panels has none for
// it. Callers test the result before using it.
wp::GameObject* MmenuManager::SubMenuPanel(SubMenuNames name) const {
    const auto i = static_cast<std::size_t>(name);
    return i < subMenusList.size() ? subMenusList[i].get() : nullptr;
}

void MmenuManager::PlayClick() {
    if (Sfx) Sfx->play_one_shot(Btnclik);
}

void MmenuManager::awake() {
    Instance = this;
    CoinPurse::Open(&PayThroughLastMenu);
    // An existing store is kept, so coming back to the menu does not replace the record in use.
    if (!PlayerDataController::Instance.alive()) {
        wp::GameObject* store = wp::Engine::current().instantiate(playerdataController);
        store->set_active(true);
    }
}

void MmenuManager::on_enable() {
    // PrivacyOpen sets the time scale to 0; a menu entered with that still in force would have a
    // frozen count-up.
    wp::Engine::current().set_time_scale(1);
    RefreshData();
    // Emptied before showMenu pushes, so MAIN_MENU is the sole entry and the back button offers
    // the exit pop-up there.
    menusStack.clear();
    showMenu(MenuNames::MAIN_MENU);
}

void MmenuManager::start() {
    if (MaxAdManager::Instance.alive()) MaxAdManager::Instance->MMInvokeBanner();
    // In start, not on enabling: the selection's camera rig has registered by now.
    if (openLevelMapOnEntry) {
        // Cleared before the map opens, so the request serves one menu entry. on_enable has
        // already pushed MAIN_MENU, and character selection goes on top of it, which gives the
        // back button a menu to return to.
        openLevelMapOnEntry = false;
        wp::log("level map on entry");
        showMenu(MenuNames::CHARACTER_SELECTION);
        if (auto* rig = SelectionCameraRig()) rig->set_active(true);
        levelselectionopen();
    }
}

void MmenuManager::update() {
    if (!_startAddingCoins) return;
    // A purchase during the count changes the stored total: the count's old target would
    // show coins the player no longer has.
    if (PlayerDataController::Instance.alive() &&
        PlayerDataController::Instance->playerData.PlayerGold != _desiredNumber) {
        EndCount(PlayerDataController::Instance->playerData.PlayerGold);
        return;
    }
    if (currentNumber == _desiredNumber || _desiredNumber <= initialNumber) {
        // Nothing to count up (nothing added, or coins taken): the total shows as it is.
        EndCount(_desiredNumber);
        return;
    }
    if (CoinSound) {
        // The looping coin clip sounds for as long as the source is enabled.
        CoinSound->set_enabled(true);
        if (!CoinSound->is_playing()) CoinSound->play();
    }
    // coinsAnimationTime works as a rate: at 2, a frame of 0.1 s adds 0.2 to the share and the
    // count takes half a second. It must be above 0, or the share stands still and the count does
    // not finish.
    countShare += static_cast<double>(coinsAnimationTime) * wp::Engine::current().delta_time();
    // Reaching the target ends the count as passing it does.
    if (countShare >= 1) {
        EndCount(_desiredNumber);
        return;
    }
    // Worked out from the start value each frame, so rounding does not add up. From 100 to 350 at
    // share 0.5, 250 * 0.5 = 125 and the text shows 225.
    const auto added = static_cast<double>(_desiredNumber - initialNumber) * countShare;
    currentNumber = initialNumber + static_cast<int64_t>(std::floor(added));
    if (PlayerCoinText) PlayerCoinText->set_text(std::to_string(currentNumber));
}

// Makes the shown and target values equal, which update takes as nothing left to count.
// initialNumber and countShare keep their old values; AddGold sets both again before the next
// count.
void MmenuManager::EndCount(int64_t total) {
    if (CoinSound) CoinSound->set_enabled(false);
    _startAddingCoins = false;
    currentNumber = _desiredNumber = total;
    if (PlayerCoinText) PlayerCoinText->set_text(std::to_string(total));
}

// Menus -----------------------------------------------------------------------------------

void MmenuManager::showMenu(MenuNames menuName) {
    PlayClick();
    previousMenuName = currentMenuName;
    // Hidden before the next panel is shown: when both are the same menu, as on first enabling,
    // the panel ends up visible. The other order would leave it hidden.
    if (auto* current = MenuPanel(currentMenuName)) current->set_active(false);
    if (auto* next = MenuPanel(menuName)) next->set_active(true);
    // Pushed without looking for an earlier entry, so a menu visited twice is on the stack twice.
    menusStack.push_back(menuName);
    currentMenuName = menuName;
    if (menuName != MenuNames::MAIN_MENU) {
        wp::log("Mainmenu 234");
        wp::set_active_if_present(Animals, false);
        wp::set_active_if_present(backButton, false);
    } else {
        wp::log("Mainmenu 123");
        wp::set_active_if_present(backButton, true);
    }
}

void MmenuManager::showSubMenu(SubMenuNames menuName) {
    PlayClick();
    // Every panel is hidden first, so a pop-up opened over another replaces it, and one
    // CloseSubMenu is enough to leave.
    for (const auto& panel : subMenusList) wp::set_active_if_present(panel, false);
    isSubMenuVisible = true;
    currentSubMenu = menuName;
    if (auto* panel = SubMenuPanel(menuName)) panel->set_active(true);
    // The character models are hidden while a pop-up is up; CloseSubMenu shows them again if the
    // selection is still live.
    if (auto* root = LiveSelectionRoot()) root->set_active(false);
    if (currentMenuName == MenuNames::MAIN_MENU) wp::set_active_if_present(backButton, true);
}

// Works without an open pop-up too: PlayerSelection calls it 0.4 s after it is enabled. It then
// hides the panel of currentSubMenu, which is Show_Advertisements until some pop-up has been
// opened.
void MmenuManager::CloseSubMenu() {
    PlayClick();
    isSubMenuVisible = false;
    if (auto* panel = SubMenuPanel(currentSubMenu)) panel->set_active(false);
    if (auto* root = LiveSelectionRoot()) root->set_active(true);
    if (currentMenuName == MenuNames::MAIN_MENU) {
        wp::log("main menu");
    } else {
        wp::set_active_if_present(backButton, true);
        wp::log("backbutton");
    }
}

// One press undoes one step: an open pop-up closes, else the top menu gives way to the one below,
// else the exit pop-up opens. A second press on the last menu finds that pop-up visible and closes
// it.
void MmenuManager::handleBackMenu() {
    wp::log("handle back menu");
    if (isSubMenuVisible) {
        CloseSubMenu();
        return;
    }
    if (menusStack.size() > 1) {
        PlayClick();
        // Both values are copied before the erase, which shifts the entries.
        const MenuNames top = menusStack.back();
        const MenuNames below = menusStack[menusStack.size() - 2];
        // The first (oldest) entry equal to the top goes: with the top on the stack once,
        // that is the last entry.
        menusStack.erase(std::find(menusStack.begin(), menusStack.end(), top));
        // Has to follow the panel now shown, since showMenu hides the panel of currentMenuName
        // next time.
        currentMenuName = previousMenuName = below;
        // Hide, then show: if the last two entries are the same menu, its panel stays up.
        if (auto* panel = MenuPanel(top)) panel->set_active(false);
        if (auto* panel = MenuPanel(below)) panel->set_active(true);
        if (below == MenuNames::MAIN_MENU) {
            // Reverses the camera switch of StartMenuDrive and brings back Animals, which showMenu
            // turned off on leaving the main menu.
            wp::set_active_if_present(mainmenucam, true);
            if (auto* rig = SelectionCameraRig()) rig->set_active(false);
            wp::set_active_if_present(backButton, true);
            wp::log("main menu1");
            wp::set_active_if_present(Animals, true);
        } else {
            wp::log("main menu2");
            wp::set_active_if_present(backButton, false);
        }
        if (below == MenuNames::LEVEL_SELECTION) wp::log("eNTER INTO THE LEVEL SLECTOPM");
        return;
    }
    wp::log("exit from");
    showSubMenu(SubMenuNames::EXIT);
    wp::log("EXIT");
}

void MmenuManager::StartMenuDrive() {
    showMenu(MenuNames::CHARACTER_SELECTION);
    if (auto* rig = SelectionCameraRig()) rig->set_active(true);
    // The overlay goes up directly, not as a pop-up: the back button still sees none.
    if (auto* overlay = SubMenuPanel(SubMenuNames::Show_Advertisements)) overlay->set_active(true);
    start_routine(Delay());
}

// Times run from the call: the overlay is set at 0.4 s, the interstitial is asked for at 0.8 s and
// the overlay goes at 1 s. Setting the overlay again matters because the CloseSubMenu call from
// PlayerSelection, also after 0.4 s, can have hidden it.
wp::Routine MmenuManager::Delay() {
    co_await wp::wait_seconds(0.4);
    if (auto* overlay = SubMenuPanel(SubMenuNames::Show_Advertisements)) overlay->set_active(true);
    co_await wp::wait_seconds(0.4);
    if (MaxAdManager::Instance.alive()) MaxAdManager::Instance->ShowMainMenuInterstitial();
    co_await wp::wait_seconds(0.2);
    if (auto* overlay = SubMenuPanel(SubMenuNames::Show_Advertisements)) overlay->set_active(false);
}

void MmenuManager::ShowGunMenu() {
    showMenu(MenuNames::CHARACTER_SELECTION);
}
void MmenuManager::BackToStartMenu() {
    showMenu(MenuNames::MAIN_MENU);
}

// The level map is not a stack entry: currentMenuName stays as it was and nothing is pushed. For
// that reason backButton, which works on the stack, gives way to backfromlevel while the map is
// up.
void MmenuManager::levelselectionopen() {
    wp::set_active_if_present(levelselection, true);
    if (auto* panel = MenuPanel(MenuNames::CHARACTER_SELECTION)) panel->set_active(false);
    wp::set_active_if_present(backButton, false);
    wp::set_active_if_present(backfromlevel, true);
}

// Puts back what levelselectionopen switched, and also takes down the advertisement overlay in
// case it is still showing over the map.
void MmenuManager::levelselectionclosed() {
    wp::log("level selction closed");
    if (auto* overlay = SubMenuPanel(SubMenuNames::Show_Advertisements)) {
        overlay->set_active(false);
        wp::log(overlay->name());
    }
    wp::set_active_if_present(levelselection, false);
    if (auto* panel = MenuPanel(MenuNames::CHARACTER_SELECTION)) {
        panel->set_active(true);
        wp::log(panel->name());
    }
    wp::set_active_if_present(backButton, true);
    wp::set_active_if_present(backfromlevel, false);
}

void MmenuManager::GotoGameplay() {
    PlayClick();
    // Level mode overrides the scene name; in other modes env is loaded as it was set beforehand.
    if (MConstant::CurrentGameMode == MConstant::GAME_MODES::LEVEL_MODE) env = MConstant::Env_1;
    // Saved before the scene change, so the record on file matches what the player leaves the menu
    // with.
    if (PlayerDataController::Instance.alive()) PlayerDataController::Instance->Save();
    if (PlayerSelection::Instance.alive())
        if (auto* root = PlayerSelection::Instance->PlayerFbxRoot.get()) root->set_active(false);
    wp::SceneLoader::load_through_active(env);
}

// Coins -----------------------------------------------------------------------------------

void MmenuManager::AddGold(int goldAmount) {
    const int old = CoinPurse::Pay(goldAmount);
    currentNumber = initialNumber = old;
    _desiredNumber = PlayerDataController::Instance->playerData.PlayerGold;
    countShare = 0;
    _startAddingCoins = true;
}

void MmenuManager::RefreshData() {
    if (!PlayerDataController::Instance.alive()) return;
    // Shown at once; a count-up still running would put its old target back.
    EndCount(PlayerDataController::Instance->playerData.PlayerGold);
}

// Sets the flag without new numbers. After a finished count the shown value equals the target, so
// the next update ends it at once.
void MmenuManager::CoinAnimation() {
    _startAddingCoins = true;
}

// Offers ----------------------------------------------------------------------------------

void MmenuManager::AddfreeCoin() {
    showSubMenu(SubMenuNames::FREE_COIN_POPUP);
}

void MmenuManager::RewardedAd_coin() {
    // No video to show: the player is told, and no reward type is left for another video.
    if (MaxAdManager::Instance.alive() && !MaxAdManager::Instance->RewardedAdReady()) {
        if (videoNotReady) videoNotReady->Show();
        return;
    }
    // Set before the video starts, so the type is already in place whenever the reward is handled.
    GpRewardHandler::RewardType = GpRewardHandler::RewardAdType::Reward_Coin;
    if (MaxAdManager::Instance.alive()) MaxAdManager::Instance->ShowRewardedAd();
}

void MmenuManager::opendailyReward() {
    showSubMenu(SubMenuNames::DAILY_REWARD_POPUP);
}

void MmenuManager::Watchvideo() {
    wp::log("watch video");
    showSubMenu(SubMenuNames::Watch_Video);
}

// Warns and does not buy: with a price of 500, 499 coins open the pop-up and 500 do not. Needs a
// live store; a browsed index outside PlayerList opens nothing.
void MmenuManager::openPlayerUnlockPopup() {
    const PlayerDataSerializeable& record = PlayerDataController::Instance->playerData;
    const int browsed = record.SelectedPlayer_temp;
    if (browsed < 0 || browsed >= record.PlayerList.Count()) return;
    if (record.PlayerGold < record.PlayerList[browsed].UnlockPrice)
        showSubMenu(SubMenuNames::OUT_OF_CASH);
}

// Links and the app -----------------------------------------------------------------------

void MmenuManager::RateUs() {
    wp::open_url(MConstant::RATE_US);
}
void MmenuManager::MoreGames() {
    wp::open_url(DeploymentSettings::DeveloperPageLink);
}
void MmenuManager::PrivacyPolicy() {
    wp::open_url(DeploymentSettings::PrivacyPolicyLink);
}

void MmenuManager::PrivacyOpen() {
    wp::set_active_if_present(privacypolicy, true);
    // Game time stops, so a running count-up holds its share and goes on from there once
    // PrivacyClosed restores the scale.
    wp::Engine::current().set_time_scale(0);
}

void MmenuManager::PrivacyClosed() {
    wp::Engine::current().set_time_scale(1);
    wp::set_active_if_present(privacypolicy, false);
}

void MmenuManager::Exit() {
    ApplicationQuit();
}

void MmenuManager::ApplicationQuit() {
    wp::log("quit");
    wp::Engine::current().quit();
}

// Raises the ad manager's showing flag without opening an ad.
void MmenuManager::StopAppOpen() {
    if (MaxAdManager::Instance.alive()) MaxAdManager::Instance->isShowingAd = true;
}

bool MmenuManager::IsInternetConnection() {
    return wp::network_reachability() != wp::NetworkReachability::NotReachable;
}
