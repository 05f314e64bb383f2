// The panels of play against the time scale, as a player meets them: any sequence of the
// HUD's presses and of play's events (a death, a completed video, the win, the in-play ad
// dialog) must leave the panels on screen in agreement with the time scale, give every
// panel on screen a button that goes on, and give a dead character the continue offer or
// the fail panel.
#include <gtest/gtest.h>

#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "ads/AdmobManager.h"
#include "platform/engine/engine.h"
#include "platform/ui/button_widget.h"
#include "support/PlayScene.h"
#include "support/ShownButton.h"

namespace {

struct PanelCase {
    const char* name;
    const char* steps;  // presses (button object names) and events, separated by spaces
    const char* panels;  // the panels on screen at the end, in PanelsOnScreen's order
    bool alive;
};

// Events. Every other word presses the HUD button of that object name.
//   die    a strike takes all the character's health
//   4s     4.2 s of frames: the death wait, when play runs
//   1s 2s  60 and 120 frames (the ad steps' waits count real time)
//   video  the rewarded video completes
//   win    the wave manager opens the win panel after the last wave
//   ad     the ad timer opens the in-play ad dialog
const PanelCase kCases[] = {
    // Pause and the revive offer ("+").
    {"PauseThenResume", "PauseButton ResumeButton", "", true},
    {"PausePressedTwice", "PauseButton PauseButton ResumeButton", "", true},
    {"ReviveDeclined", "HealthButton ReviveNoButton", "", true},
    {"ReviveWatched", "HealthButton ReviveWatchButton", "", true},
    {"PauseThenReviveDeclined", "PauseButton HealthButton ReviveNoButton", "Pause", true},
    {"PauseThenReviveWatched", "PauseButton HealthButton ReviveWatchButton", "Pause", true},
    {"ReviveThenPause", "HealthButton PauseButton ResumeButton", "Revive", true},
    // Death and the continue offer.
    {"Death", "die 4s", "Continue", false},
    {"ContinueWithNoVideo", "die 4s ContinueWatchButton", "Continue", false},
    {"ContinueVideoCompletes", "die 4s ContinueWatchButton video", "", true},
    {"GiveUp", "die 4s ContinueWatchButton ContinueNoButton", "Fail", false},
    {"VideoCompletesAfterGivingUp", "die 4s ContinueWatchButton ContinueNoButton video", "Fail",
     false},
    {"RevivedWithinTheWait", "die HealthButton ReviveWatchButton 4s", "", true},
    {"ReviveDeclinedWithinTheWait", "die HealthButton ReviveNoButton 4s", "Continue", false},
    {"RevivedOverTheOffer", "die 4s HealthButton ReviveWatchButton", "", true},
    {"ReviveDeclinedOverTheOffer", "die 4s HealthButton ReviveNoButton", "Continue", false},
    {"PauseOverTheOffer", "die 4s PauseButton ResumeButton", "Continue", false},
    {"PauseHoldsTheDeathWait", "die PauseButton 4s", "Pause", false},
    {"TheDeathWaitGoesOnAfterResume", "die PauseButton 4s ResumeButton 4s", "Continue", false},
    {"DiedAgainAfterARevive", "die HealthButton ReviveWatchButton die 4s", "Continue", false},
    // The fail panel ends the run: "+" behind it offers no revive (a video for nothing).
    {"NoReviveBehindTheFailPanel", "die 4s ContinueNoButton HealthButton", "Fail", false},
    {"NoReviveBehindTheWinPanel", "win HealthButton", "Win", true},
    {"RetryAfterFailing", "die 4s ContinueNoButton FailRetryButton", "", true},
    // The win panel ends the run too, also when the character fell in the same exchange.
    {"Win", "win", "Win", true},
    {"PauseOverTheWin", "win PauseButton ResumeButton", "Win", true},
    {"DoubleRewardPaid", "win DoubleRewardButton video", "Win", true},
    {"WinOverADeadCharacter", "die win 4s", "Win", false},
    // The in-play ad dialog stops play like the other panels. Continue runs its ad step,
    // which gives the dialog its close button back. It comes one at a time: the ad timer
    // firing while another panel stands opens it when that panel goes.
    {"AdDialog", "ad", "Ad", true},
    {"AdDialogContinued", "ad AdDialogContinue", "Ad", true},
    {"AdDialogClosedAfterItsAd", "ad AdDialogContinue 1s AdDialogClose", "", true},
    {"AdDialogHoldsTheDeathWait", "ad die 4s", "Ad", false},
    {"TheDeathWaitGoesOnAfterTheAdDialog", "ad die 4s AdDialogContinue 1s AdDialogClose 4s",
     "Continue", false},
    {"AdDialogWaitsForTheContinueOffer", "die 4s ad", "Continue", false},
    {"AdDialogAfterTheContinueOffer", "die 4s ad ContinueWatchButton video", "Ad", true},
    {"AdDialogWaitsForThePause", "PauseButton ad 1s ResumeButton", "Ad", true},
    {"AdStepOverThePause", "ad PauseButton AdDialogContinue 1s AdDialogClose ResumeButton", "",
     true},
    {"PauseAdWaitOverTheFailPanel", "die 4s ContinueNoButton 2s FailRetryButton", "", true},
    {"PauseOverTheAdDialog", "ad PauseButton ResumeButton", "Ad", true},
};

void PrintTo(const PanelCase& c, std::ostream* os) {
    *os << '"' << c.steps << '"';
}

class PlayPanels : public PlayScene, public ::testing::WithParamInterface<PanelCase> {
protected:
    struct Panel {
        const char* name;
        wp::GameObject* object;
        bool stops_play;
    };
    std::vector<Panel> Panels() {
        GameplayManger& m = hud();
        return {{"Pause", m.PausePanel.get(), true},       {"Revive", m.reveivePannel.get(), true},
                {"Continue", m.ContinuePanel.get(), true}, {"Fail", m.FailPanel.get(), true},
                {"Win", m.winpannel.get(), true},          {"Ad", m.adDialog.get(), true}};
    }
    std::string PanelsOnScreen() {
        std::string shown;
        for (const Panel& p : Panels()) {
            if (!p.object->active_in_hierarchy()) continue;
            if (!shown.empty()) shown += ' ';
            shown += p.name;
        }
        return shown;
    }

    void Step(const std::string& step) {
        if (step == "die") {
            controller().damage(10000);
        } else if (step == "4s") {
            Frames(252);
        } else if (step == "1s" || step == "2s") {
            Frames(step == "1s" ? 60 : 120);
        } else if (step == "video") {
            AdmobManager::OnRewardedAdCompletedEvent.raise();
        } else if (step == "win") {
            hud().winpannel->set_active(true);
        } else if (step == "ad") {
            hud().ShowGameAd();
        } else {
            ASSERT_TRUE(testing_support::ClickShown(engine(), step))
                << "no shown, interactable button " << step;
        }
        Frames(2);  // a retry opens the new scene
    }

    // What must hold after every step.
    void ExpectPlayAgreesWithThePanels() {
        bool stopped = false;
        for (const Panel& p : Panels()) {
            if (!p.object->active_in_hierarchy()) continue;
            stopped = stopped || p.stops_play;
            bool way_on = false;
            for (auto* b : p.object->get_components_in_children<wp::ButtonWidget>())
                way_on = way_on || (b->interactable() && b->is_running());
            EXPECT_TRUE(way_on) << p.name << " has no button to go on";
        }
        EXPECT_EQ(wp::Engine::current().time_scale(), stopped ? 0.0f : 1.0f)
            << "panels: " << PanelsOnScreen();
        if (hud().ContinuePanel->active_self()) {
            EXPECT_TRUE(controller().is_dead()) << "continue offer over a living character";
        }
    }
};

TEST_P(PlayPanels, PanelsAndTimeScaleAgreeAndEveryPanelHasAWayOn) {
    const PanelCase& c = GetParam();
    Open();
    std::istringstream steps(c.steps);
    for (std::string step; steps >> step;) {
        SCOPED_TRACE("after " + step);
        Step(step);
        if (HasFatalFailure()) return;
        ExpectPlayAgreesWithThePanels();
    }
    EXPECT_EQ(PanelsOnScreen(), c.panels);
    EXPECT_EQ(!controller().is_dead(), c.alive);
    // A dead character has the continue offer or the fail panel, unless another panel
    // holds play (and with it the death wait).
    if (controller().is_dead()) {
        const bool offered = hud().ContinuePanel->active_self() || hud().FailPanel->active_self();
        EXPECT_TRUE(offered || wp::Engine::current().time_scale() == 0.0f) << PanelsOnScreen();
    }
}

INSTANTIATE_TEST_SUITE_P(Sequences, PlayPanels, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
