/*
 * Stores the pending reward type and registers its reset.
 */
#include "core/RewardOffer.h"

#include "platform/engine/static_ref.h"

RewardAdType RewardOffer::Type = RewardAdType::None;

namespace {

// Initialised only for the side effect of registering.
const bool kRegistered = [] {
    wp::on_reset_statics([] { RewardOffer::Type = RewardAdType::None; });
    return true;
}();

}  // namespace
