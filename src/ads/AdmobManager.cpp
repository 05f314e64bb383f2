#include "ads/AdmobManager.h"

#include "platform/engine/static_ref.h"

wp::Event<> AdmobManager::OnRewardedAdCompletedEvent;

namespace {

const bool kRegistered = [] {
    wp::on_reset_statics([] { AdmobManager::OnRewardedAdCompletedEvent.clear(); });
    return true;
}();

}  // namespace
