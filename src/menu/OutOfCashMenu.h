// OutOfCashMenu: the out-of-cash pop-up. Each time it opens it shows the coins owned and the
// coins still missing for the character being browsed.
#pragma once

#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/ui/text_widget.h"

struct PlayerDataSerializeable;

class OutOfCashMenu : public wp::Component {
public:
    wp::Handle<wp::TextWidget> totalCoins;
    wp::Handle<wp::TextWidget> requiredCoins;
    // The player record, fetched from the store each time the pop-up opens.
    PlayerDataSerializeable* playerData = nullptr;

    void on_enable() override;
};
