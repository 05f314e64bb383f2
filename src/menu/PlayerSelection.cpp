/*
 * Shows one character at a time and sells the locked ones, with the player record as the shared
 * state. awake fixes the index range, on_enable starts at the equipped character, and stepping
 * goes through Select_Player, which swaps the model and writes SelectedPlayer_temp. refreshContent
 * then sets the buttons and equips the character if it is unlocked. Unlock buys whatever
 * SelectedPlayer_temp names and calls refreshContent again, so a bought character is equipped at
 * once.
 */
#include "menu/PlayerSelection.h"

#include <string>

#include "core/PlayerDataController.h"
#include "menu/MmenuManager.h"
#include "platform/engine/game_object.h"
#include "platform/store/debug_log.h"

wp::StaticRef<PlayerSelection> PlayerSelection::Instance;

namespace {

// Stands in for the model list when there is no menu manager. Models returns a reference, so the
// empty list has to outlive the call.
const std::vector<wp::Handle<wp::GameObject>> kNoModels;

const std::vector<wp::Handle<wp::GameObject>>& Models(const wp::Handle<MmenuManager>& menu) {
    return menu ? menu->PlayerModels : kNoModels;
}

void PlayClick() {
    if (MmenuManager::Instance && MmenuManager::Instance->Sfx)
        MmenuManager::Instance->Sfx->play_one_shot(MmenuManager::Instance->Btnclik);
}

// A save that fails (a full disk) writes its own error line; the purchase or the choice
// stays in the record and goes to the file with the next save that works.
void SaveRecord() {
    PlayerDataController::Instance->Save();
}

}  // namespace

// Refreshes playerData on each call. Code that reads playerData directly relies on a Fits or
// Record call just before it.
PlayerDataSerializeable* PlayerSelection::Record() {
    playerData =
        PlayerDataController::Instance ? &PlayerDataController::Instance->playerData : nullptr;
    return playerData;
}

// The one test to pass before indexing PlayerList or the models: with five models and three record
// entries, index 3 fails.
bool PlayerSelection::Fits(int i) {
    const PlayerDataSerializeable* record = Record();
    return record != nullptr && i >= minPlayers && i <= maxPlayers &&
           i < record->PlayerList.Count() && i < static_cast<int>(Models(menuManger).size());
}

int PlayerSelection::FitOrFirst(int i, const char* what) {
    if (Fits(i)) return i;
    if (!Fits(minPlayers)) {
        wp::log_error(std::string(what) + " " + std::to_string(i) +
                      " has no character, and there is none to show");
        return -1;
    }
    wp::log_error(std::string(what) + " " + std::to_string(i) +
                  " has no character; showing character 0");
    return minPlayers;
}

void PlayerSelection::HideModels() {
    for (const auto& model : Models(menuManger)) wp::set_active_if_present(model, false);
}

// Leaves other models as they are; call HideModels first when one may be showing.
void PlayerSelection::ShowModel(int i) {
    if (Fits(i)) wp::set_active_if_present(Models(menuManger)[static_cast<size_t>(i)], true);
}

void PlayerSelection::SetBars(int i) {
    if (!Fits(i)) return;
    const PlayerDefaultData& stats = playerData->PlayerList[i];
    // Stats count to 100 and bars to 1, so a stat of 100 fills its bar.
    if (Thirst) Thirst->set_fill_amount(stats.Thirst / 100);
    if (Damage) Damage->set_fill_amount(stats.Damage / 100);
    if (Hunger) Hunger->set_fill_amount(stats.Hunger / 100);
    if (Health) Health->set_fill_amount(stats.Health / 100);
}

void PlayerSelection::awake() {
    // The last index, not a count: five models give 4. With no models it is -1, and Fits then
    // rejects every index.
    maxPlayers = static_cast<int>(Models(menuManger).size()) - 1;
    if (const PlayerDataSerializeable* record = Record();
        record != nullptr && record->PlayerList.Count() <= maxPlayers) {
        wp::log_error("the player record has " + std::to_string(record->PlayerList.Count()) +
                      " characters for " + std::to_string(maxPlayers + 1) +
                      " models; the models past them are not shown");
        maxPlayers = record->PlayerList.Count() - 1;
    }
}

void PlayerSelection::on_enable() {
    if (!Instance.alive()) Instance = this;
    wp::set_active_if_present(PlayerFbxRoot, true);
    PlayerDataSerializeable* record = Record();
    if (record == nullptr) {
        wp::log_error("character selection: no player record");
        return;
    }
    wp::log("CurrentSelectedPlayer" + std::to_string(record->CurrentSelectedPlayer));
    const int shown = FitOrFirst(record->CurrentSelectedPlayer, "CurrentSelectedPlayer");
    // With nothing to show, the index still gets a valid starting value, and refreshContent below
    // is skipped.
    currentplayer = shown < 0 ? minPlayers : shown;
    // The character shown is the one browsed: a buy button shown now buys this one, not
    // one browsed in an earlier visit.
    record->SelectedPlayer_temp = currentplayer;
    HideModels();
    SetBars(currentplayer);
    // Equips and saves an unlocked character. A saved index that has no character is therefore
    // replaced in the record by 0, provided character 0 is unlocked.
    if (shown >= 0) refreshContent();
    // Set before the routine, whose CloseSubMenu call shows the model root only for a selection
    // marked live.
    Player_Selection = true;
    start_routine(Delay());
}

// Keeps the stand empty for 0.4 s, then closes the current pop-up and shows the model. on_enable
// itself shows no model.
wp::Routine PlayerSelection::Delay() {
    wp::set_active_if_present(PlayerFbxRoot, false);
    wp::log("LoadingScreen");
    co_await wp::wait_seconds(0.4);
    if (MmenuManager::Instance) MmenuManager::Instance->CloseSubMenu();
    // CloseSubMenu may have shown this root already; this covers the case of no menu manager.
    if (Instance) wp::set_active_if_present(Instance->PlayerFbxRoot, true);
    // The character shown: the equipped one, unless the player browsed on meanwhile (then
    // only the browsed one stands on the stand, never two at once).
    ShowModel(currentplayer);
}

void PlayerSelection::on_disable() {
    HideModels();
    wp::set_active_if_present(PlayerFbxRoot, false);
    // From here on, closing a pop-up leaves the model root hidden.
    Player_Selection = false;
}

void PlayerSelection::Select_Player(int i) {
    if (currentplayer >= 0 && currentplayer < static_cast<int>(watchvideobutton.size()))
        wp::set_active_if_present(watchvideobutton[static_cast<size_t>(currentplayer)], false);
    const int shown = FitOrFirst(i, "character");
    // Nothing fits: the model on show, the index and the record stay unchanged.
    if (shown < 0) return;
    HideModels();
    ShowModel(shown);
    currentplayer = shown;
    SetBars(shown);
    // Unlock and the out-of-cash pop-up read this index, so it has to match the character on the
    // stand.
    playerData->SelectedPlayer_temp = shown;
    refreshContent();
}

void PlayerSelection::NextPlayer() {
    PlayClick();
    // Wraps at the end: with maxPlayers 4, index 3 goes to 4 and 4 goes to 0. PreviousPlayer
    // mirrors it, 0 going to 4.
    currentplayer = currentplayer == maxPlayers ? minPlayers : currentplayer + 1;
    Select_Player(currentplayer);
}

void PlayerSelection::PreviousPlayer() {
    PlayClick();
    currentplayer = currentplayer == minPlayers ? maxPlayers : currentplayer - 1;
    Select_Player(currentplayer);
}

// More than a redraw: showing an unlocked character also makes it the equipped one and saves the
// record.
void PlayerSelection::refreshContent() {
    if (!Fits(currentplayer)) {
        wp::log_error("character " + std::to_string(currentplayer) + " has no entry to show");
        return;
    }
    const PlayerDefaultData& shown = playerData->PlayerList[currentplayer];
    if (characterName) {
        const auto i = static_cast<std::size_t>(currentplayer);
        // A missing or empty name falls back to a number counted from 1: index 2 becomes "Animal
        // 3".
        characterName->set_text(i < characterNames.size() && !characterNames[i].empty()
                                    ? characterNames[i]
                                    : "Animal " + std::to_string(currentplayer + 1));
    }
    wp::set_active_if_present(lockMark, shown.isLocked);
    if (shown.isLocked) {
        wp::log("islocked");
        wp::set_active_if_present(BuyButton, true);
        wp::set_active_if_present(selectbtn, false);
    } else {
        wp::log("islocked12");
        wp::set_active_if_present(selectbtn, true);
        wp::set_active_if_present(BuyButton, false);
        EuiptThisPlayer();
    }
    if (BuyPrice) BuyPrice->set_text(std::to_string(shown.UnlockPrice));
}

// Does not look at the lock itself; refreshContent calls it for unlocked characters.
void PlayerSelection::EuiptThisPlayer() {
    PlayerDataSerializeable* record = Record();
    if (record == nullptr) return;
    record->CurrentSelectedPlayer = currentplayer;
    SaveRecord();
}

// Checks index, lock, price and coins in turn, and each failure returns before the record changes.
void PlayerSelection::Unlock() {
    PlayerDataSerializeable* record = Record();
    if (record == nullptr) {
        wp::log_error("Unlock: no player record; nothing bought");
        return;
    }
    const int browsed = record->SelectedPlayer_temp;
    if (!Fits(browsed)) {
        wp::log_error("Unlock: SelectedPlayer_temp " + std::to_string(browsed) +
                      " has no character; nothing bought");
        return;
    }
    PlayerDefaultData& entry = record->PlayerList[browsed];
    if (!entry.isLocked) {
        wp::log("Unlock: character " + std::to_string(browsed) + " is already unlocked");
        return;
    }
    const int price = entry.UnlockPrice;
    // Subtracting a negative price would add coins.
    if (price < 0) {
        wp::log_error("Unlock: character " + std::to_string(browsed) + " has the price " +
                      std::to_string(price) + "; nothing bought");
        return;
    }
    // The coins held now, not when the character was shown: a reward paid meanwhile counts.
    if (record->PlayerGold < price) {
        if (menuManger) menuManger->showSubMenu(MmenuManager::SubMenuNames::OUT_OF_CASH);
        return;
    }
    record->PlayerGold -= price;
    entry.isLocked = false;
    if (congurlationtext) congurlationtext->game_object()->set_active(true);
    // Saved after both changes, so the file gets the payment and the unlocking together.
    SaveRecord();
    if (menuManger) menuManger->RefreshData();
    // The entry is now unlocked, so this swaps the buy button for the select button and equips the
    // character.
    refreshContent();
    invoke("Congurlation", 1, [this] { Congurlation(); });
}

void PlayerSelection::Congurlation() {
    if (congurlationtext) congurlationtext->game_object()->set_active(false);
}
