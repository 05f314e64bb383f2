#include "core/LevelProgress.h"

#include <algorithm>
#include <string>

#include "platform/store/debug_log.h"
#include "platform/store/prefs.h"

namespace LevelProgress {

bool CampaignComplete() {
    return wp::Prefs::get_int(kCampaignComplete) == 1;
}

int CompletedLevels() {
    return std::max(0, wp::Prefs::get_int(kCompleteLevels));
}

void CompleteCampaign(int levelCount) {
    const int last = levelCount - 1;
    wp::Prefs::set_int(kCompleteLevels, last);
    wp::Prefs::set_int(kCurrentLevel, last);
    wp::Prefs::set_int(kCampaignComplete, 1);
    wp::Prefs::save();  // the ending stays reached if the app goes before the next save
}

void KeepWithinLevels(int levelCount) {
    const int last = levelCount - 1;
    const int complete = wp::Prefs::get_int(kCompleteLevels);
    if (complete < 0) {
        // No stored value can lock the first level: the player would have no way on.
        wp::log_error("CompleteLevels " + std::to_string(complete) +
                      " is below 0; level 1 stays playable");
    }
    if (complete > last) {
        wp::log("CompleteLevels " + std::to_string(complete) + " is past the last level " +
                std::to_string(last) + "; every level is won");
        CompleteCampaign(levelCount);
        return;
    }
    if (wp::Prefs::get_int(kCurrentLevel) > last) {
        wp::log("CurrentLevsls " + std::to_string(wp::Prefs::get_int(kCurrentLevel)) +
                " is past the last level " + std::to_string(last) + "; taken as " +
                std::to_string(last));
        wp::Prefs::set_int(kCurrentLevel, last);
    }
}

}  // namespace LevelProgress
