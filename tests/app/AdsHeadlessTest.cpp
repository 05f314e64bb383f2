// The ads of a headless run. The binary's start-up scene starts the services and loads
// every format on its schedule, a failing format backing off; a play scene's in-play ad
// dialog shows its interstitial and closes; `wildpaw events --summary` then counts the
// impressions per network and format.
//
// Without a player the character of a play scene falls to the first wave within seconds
// and the continue offer stops play, long before the dialog's 81 s: the dialog is played
// in-process, through the same GameRun as `--scene GamePlay`, by a player who fights.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "support/AdAwarePlayer.h"
#include "support/TempFolder.h"
#include "support/WildpawTool.h"

namespace {

// "<game time> <text>" lines of a --log-time run.
Timeline TimedLines(const std::string& out) {
    Timeline timeline;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);) {
        const size_t space = line.find(' ');
        if (space == std::string::npos) continue;
        timeline.emplace_back(std::strtod(line.c_str(), nullptr), line.substr(space + 1));
    }
    return timeline;
}

std::vector<double> TimesOf(const Timeline& timeline, std::string_view prefix) {
    std::vector<double> times;
    for (const auto& [t, line] : timeline)
        if (line.starts_with(prefix)) times.push_back(t);
    return times;
}

TEST(AdsHeadless, StartUpStartsTheServicesAndLoadsEachFormatOnItsSchedule) {
    TempFolder data, scratch;
    const std::string ads = data.file("failing.json");
    std::ofstream(ads) << R"({"mediation": {"interstitial": {"fill_rate": 0}}})";
    const Outcome r = Wildpaw(
        "--headless --seconds 60 --log-time --seed 4 --data-dir " + data.path() + " --ads " + ads,
        scratch);
    ASSERT_EQ(r.exit_code, 0) << r.err;
    const Timeline log = TimedLines(r.out);

    // The services start in the start-up scene, 1 s after the facade, 0.5 s to initialise.
    const double ready = FirstAt(log, "Mediation service initialized");
    ASSERT_GT(ready, 0) << r.out;
    EXPECT_NEAR(ready, 1.5, 0.1);
    EXPECT_LT(ready, FirstAt(log, "scene MainMenu opened"));

    // Each request at its delay after that (game time), each answered after it.
    const std::pair<const char*, double> requests[] = {
        {"Loading add...", 5},  // the direct app-open ad
        {"Loading...", 9},  // the mediation interstitial
        {"Loading Rewarded Ad...", 12},
    };
    for (const auto& [line, delay] : requests)
        EXPECT_NEAR(FirstAt(log, line), ready + delay, 0.05) << line << "\n" << r.out;
    for (const auto& [answer, request] : std::vector<std::pair<const char*, const char*>>{
             {"Banner ad loaded", "Mediation service initialized"},
             {"MRec ad loaded", "Mediation service initialized"},
             {"Interstitial HandleAdLoaded event received", "Mediation service initialized"},
             {"Rewarded ad loaded", "Loading Rewarded Ad..."}})
        EXPECT_GT(FirstAt(log, answer), FirstAt(log, request)) << answer << "\n" << r.out;

    // The interstitial that never fills is asked for again 2, 4, 8 and 16 s after each
    // failure (the next would come after 60 s).
    const std::vector<double> failed =
        TimesOf(log, "Interstitial failed to load with error code: NO_FILL");
    const std::vector<double> loads = TimesOf(log, "Loading...");
    ASSERT_EQ(failed.size(), 5u) << r.out;
    ASSERT_EQ(loads.size(), 5u) << r.out;
    for (size_t i = 0; i + 1 < loads.size(); ++i)
        EXPECT_NEAR(loads[i + 1] - failed[i], 2 << i, 0.05) << "after failure " << i + 1;

    // What the start-up paid for: the mediation top banner, counted per network and format.
    const Outcome summary = Wildpaw("events --summary --data-dir " + data.path(), scratch);
    EXPECT_EQ(summary.exit_code, 0) << summary.err;
    EXPECT_TRUE(summary.out.starts_with("network\tformat\timpressions\trevenue\tcurrency\n"))
        << summary.out;
    EXPECT_NE(summary.out.find("\nmediation\ttop_banner\t1\t0.000500\tUSD\n"), std::string::npos)
        << summary.out;
    EXPECT_EQ(summary.out.find("\tinterstitial\t"), std::string::npos) << summary.out;
}

class InPlayAdDialog : public AdAwarePlayer {};

// As `wildpaw --headless --scene GamePlay`, with the tutorial done: at 81 s of play the
// dialog opens (in whichever level the player has reached by then); Continue shows the in-play
// interstitial (the mediation one), which pauses the game while it stands and closes by itself; the
// dialog then gives its close button.
TEST_F(InPlayAdDialog, ShowsItsInterstitialAndClosesAndTheSummaryCountsIt) {
    Start(2);
    ASSERT_TRUE(RunUntil(
        [&] {
            PlayOnFrame();
            return dialogs_closed > 0 || controller().is_dead();
        },
        120))
        << "the dialog never closed; " << dialogs_continued << " continued";
    ASSERT_FALSE(controller().is_dead()) << "lost; lowest health " << lowest;
    RunFor(1);  // the services' last notifications reach the game on the next frame
    EXPECT_NEAR(At("in game ad called"), 81, 0.1);
    // The dialog's own interstitial: the one shown after its ad step (a won level's panel
    // may have shown one before).
    const double step = At("ad time 1");
    ASSERT_GT(step, 0);
    const std::vector<double> shown = Times("Showing...");
    const std::vector<double> dismissed = Times("Interstitial dismissed");
    ASSERT_FALSE(shown.empty());
    EXPECT_NEAR(shown.back(), step, 0.1);
    ASSERT_FALSE(dismissed.empty());
    EXPECT_GE(dismissed.back(), shown.back());
    EXPECT_EQ(dismissed.size(), shown.size());
    const int paid = Count("Interstitial revenue paid");
    EXPECT_EQ(paid, static_cast<int>(shown.size()));
    EXPECT_FALSE(Shown("AdDialog"));
    EXPECT_FALSE(engine().application_paused());
    run.reset();  // the run ends; its journals are complete

    TempFolder scratch;
    const Outcome summary = Wildpaw("events --summary --data-dir " + folder.path(), scratch);
    EXPECT_EQ(summary.exit_code, 0) << summary.err;
    char row[96];
    std::snprintf(row, sizeof row, "\nmediation\tinterstitial\t%d\t%.6f\tUSD\n", paid,
                  0.004 * paid);
    EXPECT_NE(summary.out.find(row), std::string::npos) << summary.out;
}

}  // namespace
