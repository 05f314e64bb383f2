// The reward dispatcher: an offer sets RewardType before it asks for a rewarded video, and
// when the ad facade reports the video done the dispatcher pays the reward of that type.
//
// Paying consumes the type (it goes back to None), so one completed video pays its offer
// once: a second subscribed dispatcher (the menu's and one on an object that survives scene
// changes) finds None, and so does a later video that belongs to no offer.
#pragma once

#include "core/RewardOffer.h"
#include "platform/engine/component.h"

class GpRewardHandler : public wp::Component {
public:
    // The reward type, kept below play (RewardOffer) since the ads and the menu set it too.
    using RewardAdType = ::RewardAdType;
    static RewardAdType& RewardType;

    // Sets RewardType to None and subscribes to MaxAdManager::RewardedAdDoneEvent; a
    // dispatcher subscribes once, in its first run.
    void start() override;
    void on_disable() override;

    // Pays the reward of the current RewardType, when the component it needs exists, and
    // sets RewardType to None. A value outside 1..4 pays nothing.
    void RewardMethod();
};
