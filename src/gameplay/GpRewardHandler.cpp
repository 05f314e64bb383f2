#include "gameplay/GpRewardHandler.h"

#include "ads/MaxAdManager.h"
#include "core/CoinPurse.h"
#include "gameplay/GameplayManger.h"
#include "gameplay/PlayerManager.h"
#include "platform/engine/static_ref.h"

GpRewardHandler::RewardAdType& GpRewardHandler::RewardType = RewardOffer::Type;

namespace {

bool ContinueOfferOpen() {
    return GameplayManger::Instance && GameplayManger::Instance->ContinuePanel &&
           GameplayManger::Instance->ContinuePanel->active_self();
}

}  // namespace

void GpRewardHandler::start() {
    RewardType = RewardAdType::None;
    MaxAdManager::RewardedAdDoneEvent.add(this, &GpRewardHandler::RewardMethod);
}

void GpRewardHandler::on_disable() {
    MaxAdManager::RewardedAdDoneEvent.remove(this, &GpRewardHandler::RewardMethod);
}

void GpRewardHandler::RewardMethod() {
    // Consumed before paying, so that a payment that starts another offer keeps that
    // offer's type, and a payment that fails does not leave its type to the next video.
    const RewardAdType paid = RewardType;
    RewardType = RewardAdType::None;
    switch (paid) {
        case RewardAdType::Reward_Coin:
            CoinPurse::PayThroughMenu(300);
            break;
        case RewardAdType::Rewarad_playerHealth:
            if (PlayerManager::Instance) PlayerManager::Instance->Continuegame();
            break;
        case RewardAdType::Reward_ContinueGame:
            // Only while the offer stands: a video that completes after the player gave up
            // does not bring the character back behind the fail panel.
            if (PlayerManager::Instance && ContinueOfferOpen())
                PlayerManager::Instance->Continuegame();
            break;
        case RewardAdType::Reward_MissionPassed:
            if (GameplayManger::Instance) GameplayManger::Instance->Rewarded_Done();
            break;
        case RewardAdType::None:
            break;
    }
}
