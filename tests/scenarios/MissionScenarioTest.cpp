// Missions played in the real play scene, headless with a fixed seed: a two-wave level won
// by fighting, the first play's tutorial, a level's cut scene, and the quest dialog. Every
// press is a click on a shown button, as a player's tap; the character moves by its stick.
#include <gtest/gtest.h>

#include "ads/MaxAdManager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "missions/GameLevelCallManager.h"
#include "missions/Tutorial.h"
#include "platform/actors/camera_path.h"
#include "platform/engine/engine.h"
#include "platform/ui/button_widget.h"
#include "platform/ui/view_pose.h"
#include "support/MissionPlay.h"

namespace {

std::string Status(int wave, int remaining) {
    return "Wave Number: " + std::to_string(wave) +
           "\nEnemies Remaining: " + std::to_string(remaining);
}

TEST_F(Fight, TheTwoWaveLevelIsWonByBitingAndClawing) {
    Start(7);
    const double start = now();
    ASSERT_TRUE(RunUntil(
        [&] {
            PlayerFrame();
            return hud().winpannel->active_self();
        },
        240))
        << "not won; health " << controller().health() << ", status " << hud().waveStatus->text();
    const double won = now() - start;
    RecordProperty("seconds_to_win", std::to_string(won));
    RecordProperty("health_left", std::to_string(controller().health()));
    RecordProperty("blows", std::to_string(blows));
    EXPECT_FALSE(controller().is_dead());

    // The countdown of each wave: typed to its end at 1, 3 and 5 s, then the placements.
    const double first = start;
    const double second = At("Wave Deployed");
    ASSERT_GT(second, first);
    for (const double announced : {first, second}) {
        SCOPED_TRACE(announced);
        Timeline after;
        for (const auto& m : messages)
            if (m.first >= announced) after.push_back(m);
        EXPECT_NEAR(FirstAt(after, "Wave Incoming in 3") - announced, 1, 0.05);
        EXPECT_NEAR(FirstAt(after, "Wave Incoming in 2") - announced, 3, 0.05);
        EXPECT_NEAR(FirstAt(after, "Wave Incoming in 1") - announced, 5, 0.05);
    }
    double second_wave = -1;
    for (const auto& [t, line] : lines)
        if (line == "wave1" && t > second) second_wave = second_wave < 0 ? t : second_wave;
    EXPECT_NEAR(At("wave1") - first, 5, 0.05);
    EXPECT_NEAR(second_wave - second, 5, 0.05);
    // Two wild boars, then three zombies, all around the player; each placed exactly once.
    EXPECT_EQ(Count("wave1"), 5);
    EXPECT_EQ(Count("wave6"), 5);
    EXPECT_EQ(Count("wave7") + Count("wave 9"), 5);
    EXPECT_EQ(Count("Wave Deployed"), 1);
    EXPECT_EQ(Count("level win pannel active"), 1);
    // Killed by the character's blows: at least three a boar and two a zombie.
    EXPECT_GE(Count("enemy hit: WildBoar"), 2 * 3);
    EXPECT_GE(Count("enemy hit: Zombie"), 3 * 2);

    // The status line: each wave's number with its whole count from its deploy on (never a
    // wave 0), which only goes down; the pass that opens the win panel empties it.
    std::vector<std::string> shown;
    for (const auto& entry : statuses) shown.push_back(entry.second);
    ASSERT_GE(shown.size(), 4u);
    EXPECT_EQ(shown.front(), "");
    EXPECT_EQ(shown[1], Status(1, 2));
    EXPECT_EQ(shown.back(), "");
    int wave = 1, remaining = 2;
    for (size_t i = 2; i + 1 < shown.size(); ++i) {
        SCOPED_TRACE(shown[i]);
        int w = -1, r = -1;
        ASSERT_EQ(std::sscanf(shown[i].c_str(), "Wave Number: %d\nEnemies Remaining: %d", &w, &r),
                  2);
        if (w == wave) {
            EXPECT_LT(r, remaining);
        } else {
            EXPECT_EQ(w, wave + 1);
            EXPECT_EQ(r, 3);  // the next wave shows whole as it comes in
            EXPECT_EQ(remaining, 0);
        }
        wave = w;
        remaining = r;
    }
    EXPECT_EQ(wave, 2);

    // Won: the panel stands, play stops, the wave texts and the objective are cleared.
    EXPECT_TRUE(log.contains("level win pannel active"));
    EXPECT_TRUE(hud().winpannel->active_self());
    EXPECT_EQ(hud().waveStatus->text(), "");
    EXPECT_EQ(hud().objectivetext->text(), "");
    EXPECT_FALSE(hud().wavestatusimg->active_self());
    EXPECT_EQ(WaveManager::instance->currentWave, 0);
    EXPECT_EQ(WaveManager::instance->enemiesRemaining, 0);
    EXPECT_EQ(wp::Engine::current().time_scale(), 0);
}

TEST_F(Mission, AFirstPlayTeachesFirstAndPlaysAfterTheLastStep) {
    tutorial_done = false;
    Start();
    RunFor(0.3);
    EXPECT_TRUE(log.contains("StepIndex is 0"));
    EXPECT_TRUE(log.contains("action on current step"));
    EXPECT_TRUE(Shown("TutorialDialog"));
    // Play is held back: no manager, no pause button, no minimap, no waves.
    EXPECT_FALSE(log.contains("gamplay manager"));
    EXPECT_FALSE(hud().enabled());
    EXPECT_FALSE(Shown("PauseButton"));
    EXPECT_FALSE(Shown("Minimap"));
    // Reaching the mission's notification point during the tutorial starts nothing.
    const wp::GameObject* notification = engine().active_scene()->find_object("EnemyNotification");
    ASSERT_NE(notification, nullptr);
    player().transform().set_position(notification->transform().position());
    RunFor(20);
    EXPECT_FALSE(log.contains("trigger with player"));
    EXPECT_FALSE(log.contains("wave1"));
    EXPECT_EQ(hud().message->text(), "");

    // Each lesson waits for what it teaches; a control is shown from its own lesson on. A
    // lesson's end shows the next one a fifth of a second later.
    auto lesson = [&](int step, const std::function<void()>& act) {
        SCOPED_TRACE(step);
        EXPECT_EQ(Tutorial::Instance->CurrentStep(), step);
        ASSERT_TRUE(RunUntil(
            [&] {
                act();
                return log.contains("StepIndex is " + std::to_string(step + 1));
            },
            30));
        controller().set_input({});
        RunFor(0.1);
    };
    auto press = [&](const char* name) { return [this, name] { Press(name); }; };
    auto go_to = [&](const char* beacon) {
        return [this, beacon] { Approach(Find(beacon)->transform().position(), 0); };
    };
    EXPECT_FALSE(Shown("Attack2Button"));
    EXPECT_FALSE(Shown("SprintButton"));
    EXPECT_FALSE(Shown("HealthButton"));
    EXPECT_FALSE(Shown("ObjectiveButton"));
    EXPECT_EQ(ShownButton("TutorialNextButton"), nullptr);  // the light, not a press, ends it
    wp::GameObject* trigger = Find("TutorialTrigger");
    ASSERT_NE(trigger, nullptr);
    lesson(0, [&] { Approach(trigger->transform().position(), 0); });
    lesson(1, [&] { controller().set_camera_yaw(controller().camera_yaw() + 2); });
    lesson(2, press("TutorialNextButton"));  // the map
    lesson(3, [&] { controller().set_input({{0, 1}, true, 0}); });
    EXPECT_FALSE(Shown("Attack2Button"));  // claws come with their own lesson
    lesson(4, press("Attack1Button"));
    lesson(5, press("Attack2Button"));
    lesson(6, go_to("TutorialFoodBeacon"));
    EXPECT_FALSE(Shown("TutorialFoodBeacon"));  // a place is marked only during its lesson
    lesson(7, [&] {
        Approach(Find("TutorialWaterBeacon")->transform().position(), 0);
        Press("DrinkButton");
    });
    lesson(8, press("JumpButton"));
    lesson(9, press("TutorialNextButton"));  // "+"
    lesson(10, [&] {
        Press("ObjectiveButton");
        Press("ObjectiveCloseButton");
    });
    lesson(11, [&] {
        Press("PauseButton");
        Press("ResumeButton");
    });
    // What was taught stays at hand.
    for (const char* control : {"Minimap", "SprintButton", "Attack1Button", "Attack2Button",
                                "JumpButton", "HealthButton", "ObjectiveButton", "PauseButton"})
        EXPECT_TRUE(Shown(control)) << control;
    const int steps = static_cast<int>(Tutorial::Instance->Steps.size());
    EXPECT_EQ(Tutorial::Instance->CurrentStep(), steps - 1);
    for (int k = 0; k < steps; ++k)
        EXPECT_EQ(log.count("StepIndex is " + std::to_string(k)), 1) << k;
    EXPECT_FALSE(log.contains("gamplay manager"));
    ASSERT_TRUE(Press("TutorialPlayButton"));
    const double done = now();
    EXPECT_TRUE(log.contains("tutriol end"));
    EXPECT_EQ(wp::Prefs::get_int("Tutorial"), 1);
    EXPECT_TRUE(hud().enabled());
    EXPECT_GE(At("gamplay manager"), At("tutriol end"));
    EXPECT_TRUE(Shown("PauseButton"));
    EXPECT_TRUE(Shown("Minimap"));
    EXPECT_FALSE(Shown("TutorialPanel"));
    EXPECT_FALSE(Shown("Tutorial"));

    // The mission starts with the end of the tutorial: the first wave comes 5 s later.
    ASSERT_TRUE(RunUntil([&] { return log.contains("wave1"); }, 6));
    EXPECT_NEAR(At("wave1") - done, 5, 0.05);
    EXPECT_NEAR(FirstAt(messages, "Wave Incoming in 3") - done, 1, 0.05);
}

class LevelCutScene : public Mission {
protected:
    LevelCutScene() {
        before_first_frame = [] { wp::Prefs::set_int("CurrentLevsls", 1); };
    }
    wp::CameraPath& Path() { return *Find("CutScene")->get_component<wp::CameraPath>(); }
};

TEST_F(LevelCutScene, TheFirstFlightPlaysToItsEndAndLaterOnesCanBeSkippedAfterThreeSeconds) {
    Start();
    const double start = now();
    EXPECT_TRUE(log.contains("cutscene1"));
    EXPECT_EQ(wp::Prefs::get_int("CutScene2"), 1);
    ASSERT_TRUE(Shown("CutScene"));

    // The view is the flight's, through every key, until its end; no skip is offered and
    // the waves wait.
    const wp::CameraPath& path = Path();
    std::vector<float> nearest(path.keys.size(), 1e9f);
    bool skip_shown = false, off_path = false;
    ASSERT_TRUE(RunUntil(
        [&] {
            if (At("end scene") >= 0) return true;
            const wp::ViewPose view = wp::current_view(engine());
            off_path |= glm::length(view.position - path.pose().position) > 1e-3f;
            for (size_t k = 0; k < path.keys.size(); ++k)
                nearest[k] =
                    std::min(nearest[k], glm::length(view.position - path.keys[k].position));
            skip_shown |= Shown("SkipButton");
            return false;
        },
        20));
    EXPECT_FALSE(off_path);
    for (size_t k = 0; k < nearest.size(); ++k) EXPECT_LT(nearest[k], 1.0f) << "key " << k;
    EXPECT_FALSE(skip_shown);
    EXPECT_NEAR(At("end scene") - start, path.duration(), 0.05);
    EXPECT_FALSE(log.contains("wave1"));
    EXPECT_FALSE(Shown("CutScene"));
    EXPECT_EQ(wp::CameraPath::find(), nullptr);
    EXPECT_TRUE(wp::current_view(engine()).has_focus);  // the follow camera again
    ASSERT_TRUE(RunUntil([&] { return At("wave1") >= 0; }, 6));
    EXPECT_NEAR(At("wave1") - At("end scene"), 5, 0.05);

    // A later play of the level: the skip button after 3 s starts the waves.
    Start();
    const double again = now();
    EXPECT_TRUE(log.contains("cutscene2"));
    EXPECT_EQ(Count("cutscene1"), 0);
    EXPECT_TRUE(Shown("CutScene"));
    EXPECT_FALSE(Shown("SkipButton"));
    ASSERT_TRUE(RunUntil([&] { return Shown("SkipButton"); }, 4));
    EXPECT_NEAR(now() - again, 3, 0.05);
    RunFor(1);
    ASSERT_TRUE(Press("SkipButton"));
    const double skipped = now();
    EXPECT_EQ(Count("skip button"), 2);
    EXPECT_FALSE(Shown("CutScene"));
    EXPECT_FALSE(Shown("SkipButton"));
    EXPECT_EQ(wp::CameraPath::find(), nullptr);  // the view is the player's again
    EXPECT_TRUE(Shown("WaveManager"));
    ASSERT_TRUE(RunUntil([&] { return At("wave1") >= 0; }, 6));
    EXPECT_NEAR(At("wave1") - skipped, 5, 0.05);
    EXPECT_EQ(Count("end scene"), 0);
}

TEST_F(Mission, TheQuestDialogComesAtThirtySecondsCountsDownAndTheAcceptClosesIt) {
    hold_waves_back = true;
    // No in-play ad dialog stops play (and the quest's clock) on the way.
    before_first_frame = [] { MaxAdManager::Instance->_gamePlayAdTimeString = "100000"; };
    Start();
    const double start = now();
    wp::GameObject* dialog = Find("QuestDialog");
    wp::GameObject* banner = Find("MissionStartPanel");
    const wp::TextWidget& counter = *Find("QuestCounter")->get_component<wp::TextWidget>();
    EXPECT_EQ(hud().objectivetext->text(), "First Hunt");
    EXPECT_EQ(Find("QuestDetail")->get_component<wp::TextWidget>()->text().rfind("Strangers", 0),
              0u);
    EXPECT_TRUE(banner->active_in_hierarchy());
    EXPECT_FALSE(dialog->active_in_hierarchy());

    ASSERT_TRUE(RunUntil([&] { return dialog->active_in_hierarchy(); }, 31));
    EXPECT_NEAR(now() - start, 30, 2 * kFrame);
    EXPECT_GE(At("Start Quest"), 0);
    // The counter is first written by the frame after the dialog shows.
    Step();
    Timeline counts;
    ASSERT_TRUE(RunUntil(
        [&] {
            if (counts.empty() || counts.back().second != counter.text())
                counts.emplace_back(now(), counter.text());
            return !dialog->active_in_hierarchy();
        },
        11));
    EXPECT_NEAR(now() - start, 40, 2 * kFrame);
    std::vector<std::string> read;
    for (const auto& c : counts) read.push_back(c.second);
    EXPECT_EQ(read, (std::vector<std::string>{"[ 9 ]", "[ 8 ]", "[ 7 ]", "[ 6 ]", "[ 5 ]", "[ 4 ]",
                                              "[ 3 ]", "[ 2 ]", "[ 1 ]", "[ 0 ]"}));
    EXPECT_FALSE(banner->active_in_hierarchy());  // closed with the missed countdown
    ASSERT_TRUE(RunUntil([&] { return dialog->active_in_hierarchy(); }, 61));
    EXPECT_NEAR(now() - start, 100, 2 * kFrame);

    // A fresh play, accepted during the countdown: dialog and banner close for good.
    Start();
    dialog = Find("QuestDialog");
    banner = Find("MissionStartPanel");
    ASSERT_TRUE(RunUntil([&] { return dialog->active_in_hierarchy(); }, 31));
    RunFor(2.5);
    ASSERT_TRUE(Press("QuestYesButton"));
    EXPECT_FALSE(dialog->active_in_hierarchy());
    EXPECT_FALSE(banner->active_in_hierarchy());
    EXPECT_FALSE(GameLevelCallManager::instance->timerIsRunning);
    EXPECT_TRUE(RunUntil([&] { return dialog->active_in_hierarchy(); }, 100) == false);
}

}  // namespace
