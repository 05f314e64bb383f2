// The reward type of the rewarded-video offers: an offer sets it before it asks for the
// video, and the reward dispatcher of play pays by it when the video completes. It lives
// here, below play, the menu and the ads, since every one of them sets or clears it; the
// dispatcher keeps the names GpRewardHandler::RewardAdType and GpRewardHandler::RewardType.
#pragma once

enum class RewardAdType {
    None = 0,
    Reward_Coin = 1,
    Rewarad_playerHealth = 2,
    Reward_ContinueGame = 3,
    Reward_MissionPassed = 4,
};

struct RewardOffer {
    // The offer waiting for its video; None when no offer waits. Outlives every scene.
    static RewardAdType Type;
};
