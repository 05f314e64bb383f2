#include "menu/DailyRewardScript.h"

#include "platform/engine/static_ref.h"

bool DailyRewardScript::activedialog = false;

namespace {

const bool kRegistered = [] {
    wp::on_reset_statics([] { DailyRewardScript::activedialog = false; });
    return true;
}();

}  // namespace
