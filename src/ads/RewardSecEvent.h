// A rewarded video with a completion hook of its own, for the ad test bench: the button
// subscribes OnRewardDone to the facade's rewarded-done event and asks for the video. The
// hook only writes a line; it pays nothing, so it belongs on no button a player sees.
//
// Each press subscribes once more, and each completed rewarded video (whoever asked for
// it) runs every subscription, each of which removes itself.
#pragma once

#include "platform/engine/component.h"

class RewardSecEvent : public wp::Component {
public:
    // Subscribes OnRewardDone to MaxAdManager::RewardedAdDoneEvent; ShowRewardedAd.
    void ShowSecondReward();
    // Unsubscribes itself; "Rewarded Done ha bhai".
    void OnRewardDone();

    // Subscriptions left when the bench closes go with it.
    void on_destroy() override;

private:
    int pendingSubscriptions = 0;
};
