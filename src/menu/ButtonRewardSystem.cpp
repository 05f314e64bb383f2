#include "menu/ButtonRewardSystem.h"

#include <string>

#include "ads/MaxAdManager.h"
#include "gameplay/GpRewardHandler.h"
#include "menu/MmenuManager.h"
#include "platform/engine/game_object.h"
#include "platform/store/debug_log.h"
#include "platform/store/prefs.h"

wp::StaticRef<ButtonRewardSystem> ButtonRewardSystem::instance;

namespace {

std::string CountKey(int i) {
    return std::string(ButtonRewardSystem::buttonCountKeyPrefix) + std::to_string(i);
}

template <class T>
T* At(const std::vector<wp::Handle<T>>& list, int i) {
    return i >= 0 && static_cast<std::size_t>(i) < list.size() ? list[i].get() : nullptr;
}

// Follows the count on its line, "Watched 2 of 5": the count first, as a player reads how
// far they are.
std::string WatchLimitText(int limit) {
    return "of " + std::to_string(limit);
}

}  // namespace

void ButtonRewardSystem::awake() {
    if (!instance.alive()) instance = this;
}

void ButtonRewardSystem::start() {
    buttonCounts.assign(buttons.size(), 0);
    for (int i = 0; i < static_cast<int>(buttons.size()); ++i) {
        if (wp::ButtonWidget* button = buttons[i].get())
            button->add_listener([this, i] { OnButtonClicked(i); });
        const int limit = static_cast<std::size_t>(i) < watchLimits.size() ? watchLimits[i] : 0;
        if (wp::TextWidget* text = At(watchLimitTexts, i)) text->set_text(WatchLimitText(limit));
        int count = wp::Prefs::get_int(CountKey(i));
        // Only 0 is ever stored; a count below 0 or at its limit (a damaged store) would
        // never hide the button, or count past the largest int.
        if (count != 0 && (count < 0 || count >= limit)) {
            wp::log_error(CountKey(i) + " " + std::to_string(count) + " is outside 0 to " +
                          std::to_string(limit - 1) + "; taken as 0");
            count = 0;
            wp::Prefs::set_int(CountKey(i), 0);
        }
        buttonCounts[i] = count;
        SetCountText(i, std::to_string(count));
    }
}

void ButtonRewardSystem::on_destroy() {
    // A press left waiting must not count on this closed row when play's videos complete.
    if (subscribed)
        MaxAdManager::RewardedAdDoneEvent.remove(this, &ButtonRewardSystem::SuccesdfullWatched);
    subscribed = false;
}

void ButtonRewardSystem::OnButtonClicked(int value) {
    if (MaxAdManager::Instance.alive() && !MaxAdManager::Instance->RewardedAdReady()) {
        // Nothing would play: no subscription, which a later video would count twice, and
        // the video playing (if any) still counts for the button that started it.
        if (notReady) notReady->Show();
        return;
    }
    index = value;
    if (!subscribed)
        MaxAdManager::RewardedAdDoneEvent.add(this, &ButtonRewardSystem::SuccesdfullWatched);
    subscribed = true;
    // These videos pay their own coins: a reward type left from an earlier offer must not
    // pay as well.
    GpRewardHandler::RewardType = GpRewardHandler::RewardAdType::None;
    if (MaxAdManager::Instance.alive()) MaxAdManager::Instance->ShowRewardedAd();
}

void ButtonRewardSystem::SuccesdfullWatched() {
    subscribed = false;
    MaxAdManager::RewardedAdDoneEvent.remove(this, &ButtonRewardSystem::SuccesdfullWatched);
    if (index < 0 || static_cast<std::size_t>(index) >= buttonCounts.size()) {
        wp::log_error("reward button " + std::to_string(index) + " does not exist");
        return;
    }
    const int coins = static_cast<std::size_t>(index) < rewardCoins.size() ? rewardCoins[index] : 0;
    if (coins > 0 && MmenuManager::Instance) MmenuManager::Instance->AddGold(coins);
    int& count = buttonCounts[index];
    ++count;
    SetCountText(index, "Button Count: " + std::to_string(count));
    SetCountText(index, std::to_string(count));
    const int limit = static_cast<std::size_t>(index) < watchLimits.size() ? watchLimits[index] : 0;
    if (count >= limit) {
        wp::ButtonWidget* button = At(buttons, index);
        wp::log(button != nullptr ? button->name() : "null");
        if (button != nullptr) button->game_object()->set_active(false);
        count = 0;
        SetCountText(index, "0");
        wp::Prefs::set_int(CountKey(index), 0);
    }
}

void ButtonRewardSystem::SetCountText(int i, const std::string& text) {
    if (wp::TextWidget* t = At(buttonCountTexts, i)) t->set_text(text);
}
