// The main menu's manager. So far it does what the menu scene must do when it opens —
// publish itself and create the player data store when none exists yet — and pays coins
// (AddGold), also on behalf of play. Its menus, pop-ups and the counter's animation come
// with the menu work.
#pragma once

#include "platform/engine/component.h"
#include "platform/engine/scene.h"
#include "platform/engine/static_ref.h"

class MmenuManager : public wp::Component {
public:
    // The menu manager created last in this run.
    static wp::StaticRef<MmenuManager> Instance;

    // The player data store's object, created here the first time the menu opens.
    wp::ObjectTemplate playerdataController;

    // Count-up state of the coin counter: shown value, start value, target value.
    float currentNumber = 0;
    float initialNumber = 0;
    float _desiredNumber = 0;
    bool _startAddingCoins = false;

    void awake() override;
    // Adds coins to the player record and saves it at once, then starts the count-up.
    // Touches only the record and these fields, so it works after the menu scene closed.
    void AddGold(int goldAmount);
};
