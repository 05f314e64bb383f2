// The survivor of SurvivorPlay.h with the ads of a real run around it: it waits out a
// full-screen ad (a person cannot press through one), takes a moment to look before each
// press, and goes through the in-play ad dialog as a person does: Continue once, then the
// close button once the dialog gives it back.
#pragma once

#include <string_view>
#include <vector>

#include "autoplay/AutoplayEyes.h"
#include "support/SurvivorPlay.h"

class AdAwarePlayer : public Survivor {
protected:
    // A full-screen ad covers the game.
    static bool FullScreenAdUp() { return AutoplayEyes::full_screen_ad_up(); }
    // Presses the button once it is shown and no ad covers it, after the moment a person
    // takes to look; within `limit` seconds (game time stands still under a full-screen ad,
    // so the wait is bounded in frames).
    bool PressWhenFree(const char* name, double limit = 20) {
        RunFor(1);
        return RunUntil([&] { return !FullScreenAdUp() && ShownButton(name) != nullptr; }, limit) &&
               Press(name);
    }
    // One frame of the player in a level.
    void PlayFrame() {
        if (FullScreenAdUp()) {
            controller().set_input({});
            return;
        }
        // Continue once: the dialog's ad step takes a moment to swap it for the close button.
        if (!Shown("AdsLoadingPanel") && Press("AdDialogContinue")) {
            ++dialogs_continued;
            return;
        }
        if (Press("AdDialogClose")) {
            ++dialogs_closed;
            return;
        }
        PlayerFrame();
    }

    // One frame of a player who goes on from level to level: a won level is left by its Next.
    void PlayOnFrame() {
        if (!GameplayManger::Instance.alive()) return;  // between scenes
        if (hud().winpannel->active_self()) {
            if (!FullScreenAdUp() && Press("WinNextButton")) ++levels_left;
            return;
        }
        PlayFrame();
    }

    // Game times of the log lines that start with `prefix`, in order.
    std::vector<double> Times(std::string_view prefix) const {
        std::vector<double> times;
        for (const auto& [t, line] : lines)
            if (line.starts_with(prefix)) times.push_back(t);
        return times;
    }

    int dialogs_continued = 0;
    int dialogs_closed = 0;
    int levels_left = 0;  // by the win panel's Next
};
