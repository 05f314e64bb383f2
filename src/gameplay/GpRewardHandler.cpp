#include "gameplay/GpRewardHandler.h"

#include "platform/engine/static_ref.h"

GpRewardHandler::RewardAdType GpRewardHandler::RewardType = GpRewardHandler::RewardAdType::None;

namespace {

const bool kRegistered = [] {
    wp::on_reset_statics([] { GpRewardHandler::RewardType = GpRewardHandler::RewardAdType::None; });
    return true;
}();

}  // namespace
