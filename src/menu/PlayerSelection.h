// Character selection: one character model at a time with its four stat bars. Next and
// previous step through the characters; an unlocked character is equipped the moment it
// is shown, a locked one shows its price and a buy button that spends coins.
//
// Indices that do not fit (a saved character with no model, a record shorter than the
// models, a browsed index out of range) never crash: one error line, and character 0 stands
// in where something must be shown; a purchase that does not fit buys nothing.
#pragma once

#include <string>
#include <vector>

#include "core/PlayerDataSerializeable.h"
#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/engine/routine.h"
#include "platform/engine/static_ref.h"
#include "platform/ui/image_widget.h"
#include "platform/ui/text_widget.h"

class MmenuManager;

class PlayerSelection : public wp::Component {
public:
    // Registered when enabled, only while no live instance is registered.
    static wp::StaticRef<PlayerSelection> Instance;

    wp::Handle<MmenuManager> menuManger;
    wp::Handle<wp::TextWidget> BuyPrice;  // unlock price of the character shown
    // The store's record, fetched when enabled. Every operation reads the store's record
    // afresh, so a purchase weighs the coins held at that moment.
    PlayerDataSerializeable* playerData = nullptr;
    wp::Handle<wp::GameObject> BuyButton;  // shown for a locked character; calls Unlock
    wp::Handle<wp::GameObject> selectbtn;  // shown for an unlocked character
    int currentplayer = 0;  // the character shown
    // The last index of menuManger's PlayerModels, set when created (lower when the
    // record has fewer characters than there are models).
    int maxPlayers = 0;
    static constexpr int minPlayers = 0;
    wp::Handle<wp::TextWidget> congurlationtext;  // shown for 1 s after a purchase
    wp::Handle<wp::GameObject> PlayerFbxRoot;  // parent of every character model
    wp::Handle<wp::ImageWidget> Thirst, Damage, Hunger, Health;  // stat bars, fill 0-1
    bool Player_Selection = false;  // true while enabled
    std::vector<wp::Handle<wp::GameObject>> watchvideobutton;  // one per character
    // The name of each character, by index, shown over the one on the stand.
    std::vector<std::string> characterNames;
    wp::Handle<wp::TextWidget> characterName;
    wp::Handle<wp::GameObject> lockMark;  // shown with a locked character

    void awake() override;
    void on_enable() override;
    void on_disable() override;

    void Select_Player(int i);
    void NextPlayer();
    void PreviousPlayer();
    void refreshContent();
    void EuiptThisPlayer();
    void Unlock();
    void Congurlation();
    void ShowRewardedAddForTempPlayer() {}
    void HideSpriteOfEquiptGun() {}

private:
    // The store's record (nullptr without a store), also kept in playerData.
    PlayerDataSerializeable* Record();
    // True when character `i` has a model and an entry in the record.
    bool Fits(int i);
    // `i` when it fits, else 0 after one error line naming `what`; -1 when nothing fits.
    int FitOrFirst(int i, const char* what);
    void HideModels();
    void ShowModel(int i);
    void SetBars(int i);
    wp::Routine Delay();
};
