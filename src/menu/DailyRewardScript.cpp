#include "menu/DailyRewardScript.h"

#include <algorithm>
#include <climits>
#include <optional>
#include <string>

#include "ads/MaxAdManager.h"
#include "core/MenuEntry.h"
#include "gameplay/GpRewardHandler.h"
#include "menu/DayCollectStamp.h"
#include "menu/MmenuManager.h"
#include "platform/engine/routine.h"
#include "platform/engine/static_ref.h"
#include "platform/store/debug_log.h"
#include "platform/store/prefs.h"
#include "platform/system/local_clock.h"

bool& DailyRewardScript::activedialog = MenuEntry::dailyRewardDialog;

namespace {

constexpr glm::vec4 kCollectedTile{0.5f, 0.5f, 0.5f, 1.0f};
constexpr glm::vec4 kOfferedTile{1.0f, 1.0f, 1.0f, 1.0f};

// The time of the last collection. A stamp that cannot be read counts as none (one error
// line), so a damaged store offers the next day rather than never offering one again.
std::optional<wp::LocalTicks> LastCollection() {
    if (!wp::Prefs::has_key(DailyRewardScript::kStampKey)) return std::nullopt;
    const std::string text = wp::Prefs::get_string(DailyRewardScript::kStampKey);
    std::optional<wp::LocalTicks> at = DayCollectStamp::Decode(text);
    if (!at) wp::log_error("DayCollectStamp \"" + text + "\" is unreadable; taken as absent");
    return at;
}

}  // namespace

void DailyRewardScript::start() {
    wp::log("daily reward");
    int n = wp::Prefs::get_int(kDayCheckKey);
    if (n < 0) {
        wp::log_error("DayCheck " + std::to_string(n) + " is below 0; taken as 0");
        n = 0;
        wp::Prefs::set_int(kDayCheckKey, 0);
    }
    // Only tiles that exist: a damaged store may count up to the largest int.
    const int tinted =
        static_cast<int>(std::min<std::size_t>(static_cast<std::size_t>(n), rewards.size()));
    for (int i = 0; i < tinted; ++i) TintTile(i, kCollectedTile);

    if (n == 0) {
        // First use, or a cycle not yet started: day 0 waits for no clock.
        TintBackground(0, ToCollectSprite);
        if (HasDay(0) && DRewardOBj[0].Holder) DRewardOBj[0].Holder->set_active(true);
        if (waitingBadge) waitingBadge->set_active(true);
        if (activedialog) {
            wp::log("daily reward123");
            start_routine(ActiveDialog());
        }
        return;
    }

    // No stamp with days collected (a store written by hand, or a stamp that could not be
    // read) counts as a collection long ago: the next day is offered.
    std::optional<wp::LocalTicks> last = LastCollection();
    const wp::LocalTicks now = wp::local_now();
    // A clock once set ahead stamped a collection in the future: waiting for that date
    // would block the reward with no way out, so such a stamp counts as none.
    if (last && *last > now + wp::kTicksPerDay) {
        wp::log("DayCollectStamp " + wp::format_local_time(*last) +
                " lies more than a day ahead of the clock; taken as absent");
        last.reset();
    }
    if (last && now <= *last + wp::kTicksPerDay) return;
    if (n >= NumberOfDays) {
        wp::Prefs::set_int(kDayCheckKey, 0);
        // A new cycle: the tiles greyed above are not collected any more.
        for (int i = 0; i < tinted; ++i) TintTile(i, kOfferedTile);
    }
    Offer(wp::Prefs::get_int(kDayCheckKey));
    if (activedialog) start_routine(ActiveDialog());
}

void DailyRewardScript::CollectDailyReward(int i) {
    if (!HasDay(i)) {
        wp::log_error("daily reward: no day " + std::to_string(i));
        return;
    }
    MarkCollected(i);
    if (MmenuManager::Instance) MmenuManager::Instance->AddGold(DRewardOBj[i].CoinValue);
}

void DailyRewardScript::CollectDaily2xReward(int i) {
    if (!HasDay(i)) {
        wp::log_error("daily reward: no day " + std::to_string(i));
        return;
    }
    // The doubling pays at once, not on the video's completion: a reward type left from an
    // earlier offer must not pay again when this video completes.
    GpRewardHandler::RewardType = GpRewardHandler::RewardAdType::None;
    if (MaxAdManager::Instance.alive()) MaxAdManager::Instance->ShowRewardedAd();
    MarkCollected(i);
    const long long doubled = 2LL * DRewardOBj[i].CoinValue;
    if (MmenuManager::Instance)
        MmenuManager::Instance->AddGold(
            static_cast<int>(std::clamp<long long>(doubled, INT_MIN, INT_MAX)));
    start_routine(DeactiveDialog());
}

wp::Routine DailyRewardScript::ActiveDialog() {
    co_await wp::wait_real_seconds(kDialogDelay);
    if (MmenuManager::Instance.alive())
        MmenuManager::Instance->showSubMenu(MmenuManager::SubMenuNames::DAILY_REWARD_POPUP);
}

wp::Routine DailyRewardScript::DeactiveDialog() {
    co_await wp::wait_real_seconds(kDialogDelay);
    if (rewardsbtn) rewardsbtn->set_active(false);
    // Only the daily pop-up: within the half second the player may have closed it and
    // opened another, which is not this collection's to close.
    if (!MmenuManager::Instance.alive()) co_return;
    MmenuManager& menu = *MmenuManager::Instance;
    if (menu.isSubMenuVisible &&
        menu.currentSubMenu == MmenuManager::SubMenuNames::DAILY_REWARD_POPUP)
        menu.CloseSubMenu();
}

bool DailyRewardScript::HasDay(int i) const {
    return i >= 0 && static_cast<std::size_t>(i) < DRewardOBj.size();
}

void DailyRewardScript::MarkCollected(int i) {
    TintBackground(i, CollectedSprite);
    if (DRewardOBj[i].Holder) DRewardOBj[i].Holder->set_active(false);
    if (waitingBadge) waitingBadge->set_active(false);
    TintTile(i, kCollectedTile);
    const int collected = wp::Prefs::get_int(kDayCheckKey);
    wp::Prefs::set_int(kDayCheckKey, collected < INT_MAX ? collected + 1 : collected);
    wp::Prefs::set_string(kStampKey, DayCollectStamp::Encode(wp::local_now()));
}

void DailyRewardScript::Offer(int k) {
    TintBackground(k, ToCollectSprite);
    if (HasDay(k) && DRewardOBj[k].Holder) DRewardOBj[k].Holder->set_active(true);
    if (waitingBadge) waitingBadge->set_active(true);
    TintTile(k, kOfferedTile);
}

void DailyRewardScript::TintTile(int i, glm::vec4 color) {
    if (i < 0 || static_cast<std::size_t>(i) >= rewards.size()) return;
    if (wp::ImageWidget* tile = rewards[i].get()) tile->color = color;
}

void DailyRewardScript::TintBackground(int i, glm::vec4 color) {
    if (!HasDay(i)) return;
    if (wp::ImageWidget* bg = DRewardOBj[i].BgHolder.get()) bg->color = color;
}
