// The main menu's reward pop-ups and small dialogs: daily rewards, the watch-video row, the
// out-of-cash pop-up and the rate dialog. Every pop-up has a way out.
#include <array>
#include <string>

#include "menu/ButtonRewardSystem.h"
#include "menu/DailyRewardScript.h"
#include "menu/MmenuManager.h"
#include "menu/OutOfCashMenu.h"
#include "menu/RateUsDialog.h"
#include "menu/VideoNotReadyNotice.h"
#include "platform/engine/game_object.h"
#include "platform/engine/scene.h"
#include "platform/ui/button_widget.h"
#include "platform/ui/image_widget.h"
#include "platform/ui/text_widget.h"
#include "scenes/MainMenuParts.h"

namespace MainMenuParts {
namespace {

// Coins for each day of the cycle: rising, the last day the big one.
constexpr std::array kDayCoins{50, 75, 100, 150, 200, 250, 500};
// Watch limits of the reward buttons, one button each, and the coins one video pays.
constexpr std::array kWatchLimits{3, 5, 10};
constexpr std::array kWatchCoins{50, 100, 150};
// The loop in BuildWatchVideoPopup takes its bound from kWatchLimits but reads both arrays, so a
// shorter kWatchCoins would be read past its end. The check stops that at compile time.
static_assert(kWatchCoins.size() == kWatchLimits.size());

// Offsets given with this anchor count from the screen's centre, y downwards, even for a nested
// node. That is why children below repeat their parent's x instead of starting again at 0.
constexpr glm::vec2 kCentre{0.5f, 0.5f};
constexpr glm::vec4 kWaitingDay{0.22f, 0.25f, 0.3f, 1.0f};
constexpr glm::vec4 kTile{1.0f, 1.0f, 1.0f, 1.0f};
constexpr glm::vec4 kBadge{0.1f, 0.12f, 0.16f, 0.9f};

// A button whose clicks the component it belongs to wires itself.
wp::ButtonWidget* BareButton(const GameScenes::MenuUi& ui, const std::string& name,
                             wp::GameObject* parent, glm::vec2 offset, const std::string& label,
                             glm::vec2 size) {
    return ui.Node(name, parent, kCentre, offset, size)
        ->add_component_with<wp::ButtonWidget>([&](wp::ButtonWidget& b) { b.label = label; });
}

}  // namespace

// Each pass of the loop builds one day's widgets and hands them to the script under the same index
// that the day's buttons pass back. BuildMainMenu later finds the script's object by the name
// "DailyReward" to give it the badge, so that name has to stay the same in both places.
wp::GameObject* BuildDailyRewardPopup(const GameScenes::MenuUi& ui, MmenuManager& menu) {
    wp::GameObject* popup = ui.Panel("DailyRewardPopup", "DAILY REWARDS", {1180, 510});
    // The script checks the offer when the menu opens, so it lives outside the hidden
    // pop-up, on an object that is active from the start.
    auto* script = ui.scene.create_object("DailyReward")->add_component<DailyRewardScript>();
    // The day count follows kDayCoins, but the layout does not: an eighth day would be centred at
    // x = -480 + 160 * 7 = 640, outside the panel, whose half-width is 590.
    script->NumberOfDays = static_cast<int>(kDayCoins.size());

    for (int i = 0; i < script->NumberOfDays; ++i) {
        const std::string day = "Day" + std::to_string(i + 1);
        // Seven columns 160 apart, centred on the panel: day 1 at -480, day 4 at 0, day 7 at 480.
        // With tiles 150 wide, the outer edges lie at 555 on either side.
        const float x = -480.0f + 160.0f * static_cast<float>(i);
        wp::ImageWidget* tile = ui.Image(day + "Tile", popup, kCentre, {x, 10}, {150, 300}, kTile);
        wp::ImageWidget* bg = ui.Image(day + "Background", tile->game_object(), kCentre, {x, -40},
                                       {136, 150}, kWaitingDay);
        ui.Text(day + "Label", bg->game_object(), kCentre, {x, -95}, "Day " + std::to_string(i + 1),
                {130, 30});
        ui.Text(day + "Coins", bg->game_object(), kCentre, {x, -40},
                std::to_string(kDayCoins[i]) + " coins", {130, 30});
        // Both collect buttons hang under one node, so the script gets a single object per day for
        // the pair.
        wp::GameObject* holder =
            ui.Node(day + "Buttons", tile->game_object(), kCentre, {x, 90}, {140, 100}, false);
        // The index is captured by value and counts from 0, while the labels count from 1: the
        // "Day 1" tile calls CollectDailyReward(0).
        ui.Button(day + "Collect", holder, kCentre, {x, 65}, "Collect",
                  [script, i] { script->CollectDailyReward(i); }, {130, 44});
        ui.Button(day + "Double", holder, kCentre, {x, 115}, "2x",
                  [script, i] { script->CollectDaily2xReward(i); }, {130, 40});
        // These two lists grow together, once per day, so entry i of each belongs to the day whose
        // buttons pass i.
        script->rewards.emplace_back(tile);
        script->DRewardOBj.push_back({bg, holder, kDayCoins[i]});
    }

    // Despite its name, this node carries only a line of text and no button widget.
    wp::GameObject* hint = ui.Node("RewardsButton", popup, kCentre, {0, 178}, {700, 30});
    hint->add_component<wp::TextWidget>("2x: watch a video to double the day's coins");
    script->rewardsbtn = hint;
    ui.Button("DailyRewardClose", popup, kCentre, {0, 222}, "Close",
              [&menu] { menu.CloseSubMenu(); }, {160, 44});
    return popup;
}

// The reward system sits on the row and receives five parallel lists, filled once per button.
// Entry i of each must describe the same button, so a new button needs an entry in all five.
wp::GameObject* BuildWatchVideoPopup(const GameScenes::MenuUi& ui, MmenuManager& menu) {
    wp::GameObject* popup = ui.Panel("WatchVideoPopup", "WATCH AND EARN", {900, 440});
    wp::GameObject* row = ui.Node("RewardButtons", popup, kCentre, {0, 0}, {860, 200});
    auto* system = row->add_component<ButtonRewardSystem>();
    system->notReady = AddVideoNotReadyNotice(ui, popup, {0, 95});
    for (int i = 0; i < static_cast<int>(kWatchLimits.size()); ++i) {
        const std::string n = std::to_string(i + 1);
        // Centres at -280, 0 and 280 for three buttons. A fourth would land at 560, beyond the
        // panel's half-width of 450.
        const float x = -280.0f + 280.0f * static_cast<float>(i);
        system->buttons.emplace_back(
            BareButton(ui, "RewardButton" + n, row, {x, -40},
                       "Watch: +" + std::to_string(kWatchCoins[i]) + " coins", {240, 64}));
        // One line under the button: "Watched", the count on its badge, "of <limit>".
        ui.Text("WatchedLabel" + n, row, kCentre, {x - 72, 30}, "Watched", {110, 32});
        // Around x, the label covers -127 to -17, this badge -13 to 33 and the limit 36 to 112, so
        // a wider piece needs the others moved.
        ui.Image("ButtonCountBadge" + n, row, kCentre, {x + 10, 30}, {46, 34}, kBadge);
        system->buttonCountTexts.emplace_back(
            ui.Text("ButtonCount" + n, row, kCentre, {x + 10, 30}, "", {46, 32}));
        system->watchLimitTexts.emplace_back(
            ui.Text("WatchLimit" + n, row, kCentre, {x + 74, 30}, "", {76, 32}));
        system->watchLimits.push_back(kWatchLimits[i]);
        system->rewardCoins.push_back(kWatchCoins[i]);
    }
    ui.Text("WatchVideoHint", popup, kCentre, {0, -120}, "Each video you watch pays its coins",
            {800, 36});
    ui.Button("WatchVideoClose", popup, kCentre, {0, 160}, "Close",
              [&menu] { menu.CloseSubMenu(); }, {160, 44});
    return popup;
}

// The component goes on the pop-up and keeps a pointer to the text, which is a separate child
// object. The caller stores the returned notice wherever its video request can reach it.
VideoNotReadyNotice* AddVideoNotReadyNotice(const GameScenes::MenuUi& ui, wp::GameObject* popup,
                                            glm::vec2 offset) {
    auto* notice = popup->add_component<VideoNotReadyNotice>();
    notice->message = ui.Text("VideoNotReady", popup, kCentre, offset,
                              std::string(VideoNotReadyNotice::kText), {760, 36});
    // Only the text's object is switched off; the pop-up that carries the component keeps its own
    // state.
    notice->message->game_object()->set_active(false);
    return notice;
}

// The two amounts start as "0", and the view component holds pointers to their text widgets. The
// captions beside them are fixed and are not handed over.
wp::GameObject* BuildOutOfCashPopup(const GameScenes::MenuUi& ui, MmenuManager& menu) {
    wp::GameObject* popup = ui.Panel("OutOfCashPopup", "NOT ENOUGH COINS", {640, 360});
    auto* view = popup->add_component<OutOfCashMenu>();
    ui.Text("TotalCoinsLabel", popup, kCentre, {-90, -60}, "You have", {180, 36});
    view->totalCoins = ui.Text("TotalCoins", popup, kCentre, {110, -60}, "0", {160, 36});
    ui.Text("RequiredCoinsLabel", popup, kCentre, {-90, 0}, "Still needed", {180, 36});
    view->requiredCoins = ui.Text("RequiredCoins", popup, kCentre, {110, 0}, "0", {160, 36});
    ui.Button("OutOfCashFreeCoins", popup, kCentre, {-120, 110}, "Free coins",
              [&menu] { menu.AddfreeCoin(); });
    ui.Button("OutOfCashOk", popup, kCentre, {120, 110}, "OK", [&menu] { menu.CloseSubMenu(); });
    return popup;
}

// This dialog is not in the manager's pop-up lists, so "Later" hides it directly instead of
// calling CloseSubMenu, and the manager parameter stays unnamed.
wp::GameObject* BuildRateDialog(const GameScenes::MenuUi& ui, MmenuManager&) {
    wp::GameObject* dialog = ui.Panel("RateDialog", "ENJOYING WILDPAW?", {640, 360});
    auto* rate = dialog->add_component<RateUsDialog>();
    ui.Text("RateText", dialog, kCentre, {0, -30}, "Tell other players on the store", {560, 36});
    ui.Button("RateButton", dialog, kCentre, {-120, 100}, "Rate", [rate] { rate->RateUs(); });
    ui.Button("RateLater", dialog, kCentre, {120, 100}, "Later",
              [dialog] { dialog->set_active(false); });
    return dialog;
}

}  // namespace MainMenuParts
