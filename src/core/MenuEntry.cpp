/*
 * Defines the two menu flags, both off at first and again after the engine resets its statics.
 */
#include "core/MenuEntry.h"

#include "platform/engine/static_ref.h"

bool MenuEntry::openLevelMap = false;
bool MenuEntry::dailyRewardDialog = false;

namespace {

const bool kRegistered = [] {
    wp::on_reset_statics([] {
        MenuEntry::openLevelMap = false;
        MenuEntry::dailyRewardDialog = false;
    });
    return true;
}();

}  // namespace
