// The main menu's daily rewards: a cycle of day tiles (seven by default), one reward at a
// time, the next one 24 hours after the last collection. The day's coins are taken as they
// are or doubled by starting a rewarded video.
//
// The check runs once per entry into the menu scene (start()): a menu left open past the
// 24-hour mark offers nothing until the scene is entered again. Once play has run in this
// app run (activedialog), the pop-up opens by itself when a reward is offered.
//
// Stored settings: "DayCheck" (rewards collected in the current cycle, 0 to NumberOfDays; the
// next one offered is the tile at that index) and "DayCollectStamp" (the time of the last
// collection, see DayCollectStamp.h).
#pragma once

#include <string_view>
#include <vector>

#include <glm/vec4.hpp>

#include "menu/DailyRewardHandler.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/handle.h"
#include "platform/ui/image_widget.h"

class DailyRewardScript : public wp::Component {
public:
    static constexpr std::string_view kDayCheckKey = "DayCheck";
    static constexpr std::string_view kStampKey = "DayCollectStamp";
    // Seconds of real time before the pop-up opens by itself, and before it closes after a
    // doubled collection.
    static constexpr double kDialogDelay = 0.5;

    // Set by the gameplay manager when play runs; from then on, for the rest of the app's
    // run, entering the menu opens the pop-up by itself when a reward is offered.
    static bool& activedialog;

    std::vector<DailyRewardHandler> DRewardOBj;  // one per day, in day order
    std::vector<wp::Handle<wp::ImageWidget>> rewards;  // the day tiles, one per day
    glm::vec4 ToCollectSprite{1.0f, 0.8f, 0.25f, 1.0f};  // the offered tile's background
    glm::vec4 CollectedSprite{0.3f, 0.55f, 0.3f, 1.0f};  // a collected tile's background
    int NumberOfDays = 7;
    wp::Handle<wp::GameObject> rewardsbtn;  // hidden 0.5 s after a doubled collection
    // Shown while a reward waits to be collected (a mark on the menu's daily-reward
    // button), so a player sees the offer without opening the pop-up.
    wp::Handle<wp::GameObject> waitingBadge;

    void start() override;

    // Bound to the buttons of day `i`. [Limit: 0 <= i < NumberOfDays]
    void CollectDailyReward(int i);
    // Asks for a rewarded video and pays twice the day's coins at once, without waiting
    // for the video; the pop-up closes 0.5 s (real time) later.
    void CollectDaily2xReward(int i);

private:
    wp::Routine ActiveDialog();
    wp::Routine DeactiveDialog();
    // Whether `i` names a day of DRewardOBj.
    bool HasDay(int i) const;
    // Tile `i` as collected, "DayCheck" advanced and the stamp written.
    void MarkCollected(int i);
    void Offer(int k);
    void TintTile(int i, glm::vec4 color);
    void TintBackground(int i, glm::vec4 color);
};
