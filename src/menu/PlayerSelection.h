// Character selection: one character model at a time with its four stat bars. Next and
// previous step through the characters; an unlocked character is equipped the moment it
// is shown, a locked one shows its price and a buy button that spends coins.
#pragma once

#include <vector>

#include "core/PlayerDataSerializeable.h"
#include "platform/engine/component.h"
#include "platform/engine/handle.h"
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
    wp::Handle<wp::GameObject> BuyButton;  // shown for a locked character; calls Unlock
    wp::Handle<wp::GameObject> selectbtn;  // shown for an unlocked character
    int currentplayer = 0;  // the character shown
    int maxPlayers = 0;  // the last index of menuManger's PlayerModels, set when created
    static constexpr int minPlayers = 0;
    wp::Handle<wp::TextWidget> congurlationtext;  // shown for 1 s after a purchase
    wp::Handle<wp::GameObject> PlayerFbxRoot;  // parent of every character model
    wp::Handle<wp::ImageWidget> Thirst, Damage, Hunger, Health;  // stat bars, fill 0-1
    bool Player_Selection = false;  // true while enabled
    std::vector<wp::Handle<wp::GameObject>> watchvideobutton;  // one per character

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
};
