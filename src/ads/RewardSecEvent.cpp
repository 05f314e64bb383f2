#include "ads/RewardSecEvent.h"

#include "ads/MaxAdManager.h"
#include "core/RewardOffer.h"
#include "platform/store/debug_log.h"

void RewardSecEvent::ShowSecondReward() {
    MaxAdManager::RewardedAdDoneEvent.add(this, &RewardSecEvent::OnRewardDone);
    ++pendingSubscriptions;
    // This video belongs to no offer: a reward type left from an earlier one must not pay
    // through a dispatcher of the same scene.
    RewardOffer::Type = RewardAdType::None;
    MaxAdManager::Instance->ShowRewardedAd();
}

void RewardSecEvent::OnRewardDone() {
    if (pendingSubscriptions > 0) --pendingSubscriptions;
    MaxAdManager::RewardedAdDoneEvent.remove(this, &RewardSecEvent::OnRewardDone);
    wp::log("Rewarded Done ha bhai");
}

void RewardSecEvent::on_destroy() {
    for (; pendingSubscriptions > 0; --pendingSubscriptions)
        MaxAdManager::RewardedAdDoneEvent.remove(this, &RewardSecEvent::OnRewardDone);
}
