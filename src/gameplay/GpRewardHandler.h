// The reward dispatcher: an offer sets RewardType before it asks for a rewarded video, and
// when the ad facade reports the video done the dispatcher pays the reward of that type.
// The type is not cleared after paying; it returns to None when a dispatcher first runs.
#pragma once

#include "platform/engine/component.h"

class GpRewardHandler : public wp::Component {
public:
    enum class RewardAdType {
        None = 0,
        Reward_Coin = 1,
        Rewarad_playerHealth = 2,
        Reward_ContinueGame = 3,
        Reward_MissionPassed = 4,
    };

    static RewardAdType RewardType;

    // Sets RewardType to None and subscribes to MaxAdManager::RewardedAdDoneEvent; a
    // dispatcher subscribes once, in its first run.
    void start() override;
    void on_disable() override;

    // Pays the reward of the current RewardType, when the component it needs exists.
    void RewardMethod();
};
