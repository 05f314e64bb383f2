// ButtonRewardSystem: a row of reward buttons, each starting a rewarded video that pays
// its coins, and hidden after its number of completed videos (its watch limit).
//
// A press while no video is ready says so on screen and starts nothing. A press that starts
// a video subscribes the count handler to the ad facade's rewarded-done event, at most once
// however often it is pressed, so one completed video counts (and pays) once, for the
// button pressed last. The stored count "ButtonCount_<index>" is read when the component
// first runs and written only as 0 when a button reaches its limit; a stored count below 0
// or at or past the limit is taken as 0, with one error line.
#pragma once

#include <string_view>
#include <vector>

#include "menu/VideoNotReadyNotice.h"
#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/engine/static_ref.h"
#include "platform/ui/button_widget.h"
#include "platform/ui/text_widget.h"

class ButtonRewardSystem : public wp::Component {
public:
    // The first live one of the run; a later one registers only when that one is gone.
    static wp::StaticRef<ButtonRewardSystem> instance;

    // Parallel, one entry per button.
    std::vector<wp::Handle<wp::ButtonWidget>> buttons;
    std::vector<wp::Handle<wp::TextWidget>> watchLimitTexts;  // "of <limit>", after the count
    std::vector<wp::Handle<wp::TextWidget>> buttonCountTexts;  // completed videos so far
    std::vector<int> watchLimits;  // completed videos after which the button is hidden
    std::vector<int> rewardCoins;  // coins one completed video pays
    // Told when a press finds no video ready.
    wp::Handle<VideoNotReadyNotice> notReady;

    static constexpr std::string_view buttonCountKeyPrefix = "ButtonCount_";
    int index = 0;  // the button whose video was started last

    void awake() override;
    // Wires each button's click to OnButtonClicked(its index) and shows limits and counts.
    void start() override;
    void on_destroy() override;

    void OnButtonClicked(int value);
    // On a completed rewarded video: counts one for the button pressed last.
    void SuccesdfullWatched();

private:
    std::vector<int> buttonCounts;
    // A press subscribed the count handler and no completion has used it yet.
    bool subscribed = false;

    void SetCountText(int i, const std::string& text);
};
