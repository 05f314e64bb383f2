// DailyRewardHandler: one day of the daily-reward cycle, as the scene sets it up.
#pragma once

#include "platform/engine/game_object.h"
#include "platform/engine/handle.h"
#include "platform/ui/image_widget.h"

struct DailyRewardHandler {
    // The tile's background: tinted ToCollectSprite when offered, CollectedSprite when taken.
    wp::Handle<wp::ImageWidget> BgHolder;
    // The tile's collect buttons (collect and doubled): shown only while the day is offered.
    wp::Handle<wp::GameObject> Holder;
    // Coins for that day.
    int CoinValue = 0;
};
