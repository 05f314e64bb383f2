#include "gameplay/GpRewardHandler.h"

#include "ads/MaxAdManager.h"
#include "gameplay/GameplayManger.h"
#include "gameplay/PlayerManager.h"
#include "menu/MmenuManager.h"
#include "platform/engine/static_ref.h"

GpRewardHandler::RewardAdType GpRewardHandler::RewardType = GpRewardHandler::RewardAdType::None;

namespace {

const bool kRegistered = [] {
    wp::on_reset_statics([] { GpRewardHandler::RewardType = GpRewardHandler::RewardAdType::None; });
    return true;
}();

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
            if (MmenuManager::Instance) MmenuManager::Instance->AddGold(300);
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
