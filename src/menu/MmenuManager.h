// The main menu's manager. So far it does what the menu scene must do when it opens:
// publish itself and create the player data store when none exists yet. Its menus,
// pop-ups and coin counter come with the menu work.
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

    void awake() override;
};
