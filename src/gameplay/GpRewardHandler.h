// The reward dispatcher's shared state: an offer sets RewardType before it asks for a
// rewarded video, and the reward for that type is paid when the video completes.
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
};
