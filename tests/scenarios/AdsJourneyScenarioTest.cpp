// A whole run with its ads, as a player goes through it, headless with a fixed seed: the
// start-up scene starts the ad services, the menus lead to level 1, the level is fought to
// its win, and the win panel's double reward is taken with a rewarded video. The services'
// behaviour file makes the mediation interstitial never fill, so its loads back off while
// the other formats serve. Every press is a click on a shown button, made only while no
// full-screen ad covers the game; what leaves the game is read from the two journals the
// run writes.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "ads/AdsIDS.h"
#include "core/PlayerDataController.h"
#include "missions/GameLevelCallHandler.h"
#include "platform/store/prefs.h"
#include "support/AdAwarePlayer.h"

namespace {

// Ordered, so a line's parameters keep the order they were written in.
using Json = nlohmann::ordered_json;

std::vector<Json> JournalLines(const std::string& path) {
    std::vector<Json> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) lines.push_back(Json::parse(line));
    return lines;
}

std::vector<Json> Named(const std::vector<Json>& lines, const std::string& event) {
    std::vector<Json> named;
    for (const Json& line : lines)
        if (line.at("event") == event) named.push_back(line);
    return named;
}

class AdsJourney : public AdAwarePlayer {
protected:
    AdsJourney() { tutorial_done = false; }  // a new install

    // The mediation interstitial never fills, with an error code of the file's own.
    void FailTheMediationInterstitial() {
        std::ofstream(folder.file("ads.json"))
            << R"({"mediation": {"interstitial": {"fill_rate": 0, "error_code": "SCENE_NO_FILL"}}})";
    }

    int Gold() { return PlayerDataController::Instance->playerData.PlayerGold; }
    std::string Scene() { return engine().active_scene()->name(); }
};

TEST_F(AdsJourney, StartUpToALevelsWinWithTheDoubledRewardWhileOneFormatFails) {
    FailTheMediationInterstitial();
    Open("", 3);

    // The start-up scene: the facade starts the services, then hands over to the menu.
    ASSERT_TRUE(RunUntil([&] { return Scene() == "MainMenu"; }, 30));
    const double menu_at = At("scene MainMenu opened");
    ASSERT_GT(At("Mediation service initialized"), 0);
    EXPECT_LT(At("Mediation service initialized"), menu_at);
    EXPECT_LT(At("Loading..."), menu_at);  // the interstitial's first load, 9 s after it

    // The menus: Play, the equipped wolf (with the menu's interstitial), the level map.
    ASSERT_TRUE(PressWhenFree("PlayButton"));
    ASSERT_TRUE(PressWhenFree("SelectButton"));
    ASSERT_TRUE(PressWhenFree("LevelButton1"));
    ASSERT_TRUE(PressWhenFree("LevelPlayButton"));
    ASSERT_TRUE(RunUntil([&] { return Scene() == "GamePlay"; }, 20));
    ASSERT_EQ(GameLevelCallHandler::instance->selectedLevel, 0);

    // The first play: the tutorial is skipped, then the level is fought to its win.
    ASSERT_TRUE(PressWhenFree("TutorialSkipButton")) << "no tutorial to skip";
    ASSERT_TRUE(RunUntil(
        [&] {
            PlayFrame();
            return hud().winpannel->active_self() || controller().is_dead();
        },
        900))
        << "neither won nor lost";
    ASSERT_TRUE(hud().winpannel->active_self()) << "lost; lowest health " << lowest;

    // The double reward: a rewarded video, paid once when it has been watched to its end.
    const int gold = Gold();
    const size_t shown_before = Times("Rewarded ad displayed").size();
    ASSERT_TRUE(PressWhenFree("DoubleRewardButton"));
    ASSERT_TRUE(RunUntil([&] { return FullScreenAdUp(); }, 2)) << "no rewarded video shown";
    ASSERT_TRUE(RunUntil([&] { return !FullScreenAdUp(); }, 30)) << "the video never closed";
    RunFor(6);  // a late second payment would show by now
    EXPECT_EQ(Times("Rewarded ad displayed").size(), shown_before + 1);
    EXPECT_EQ(Count("Rewarded ad dismissed"), 1);
    EXPECT_EQ(Gold(), gold + 200);
    EXPECT_EQ(Saved().PlayerGold, gold + 200);
    EXPECT_EQ(Text("WinCoins"), "YOU GOT 200 COINS");
    EXPECT_FALSE(Press("DoubleRewardButton")) << "the offer can be taken twice";

    // The win's own coins and the next level.
    ASSERT_TRUE(PressWhenFree("WinNextButton"));
    EXPECT_EQ(Gold(), gold + 300);
    EXPECT_EQ(Saved().PlayerGold, gold + 300);
    EXPECT_EQ(wp::Prefs::get_int("CompleteLevels"), 1);

    // The next levels (their cut scenes skipped) are fought on, each won level left by its
    // Next, until the in-play ad dialog has come and gone and the failing format has backed
    // off to its longest wait. The dialog's ad is the mediation interstitial, which never
    // fills: the dialog still gives the player its close button.
    const GameLevelCallHandler* won = GameLevelCallHandler::instance.get();
    ASSERT_TRUE(RunUntil(
        [&] {
            return GameLevelCallHandler::instance.alive() &&
                   GameLevelCallHandler::instance.get() != won;
        },
        2));
    EXPECT_EQ(GameLevelCallHandler::instance->selectedLevel, 1);
    ASSERT_TRUE(RunUntil(
        [&] {
            PlayOnFrame();
            return (dialogs_closed > 0 && now() >= 145) || controller().is_dead();
        },
        400))
        << "the ad dialog never closed; " << dialogs_continued << " continued, game time " << now();
    ASSERT_FALSE(controller().is_dead())
        << "lost level " << levels_left + 2 << "; lowest health " << lowest;
    EXPECT_EQ(Count("in game ad called"), 1);
    EXPECT_EQ(dialogs_continued, 1);
    EXPECT_EQ(dialogs_closed, 1);
    EXPECT_EQ(Count("ad time 1"), 1);
    EXPECT_EQ(Count("Showing..."), 0) << "an interstitial that never loaded was shown";
    // 81 counted seconds of play from the first play's start, across the scene change.
    EXPECT_NEAR(At("in game ad called") - At("gamplay manager"), 81, 1.5);

    // The failing format backs off: each failure waits 2, 4, 8, 16, 32, then 64 s of game
    // time for the next load, and every failure is one attribution event.
    const std::vector<double> failed = Times("Interstitial failed to load with error code: ");
    const std::vector<double> loads = Times("Loading...");
    EXPECT_EQ(Count("Interstitial failed to load with error code: SCENE_NO_FILL"),
              static_cast<int>(failed.size()));
    ASSERT_GE(failed.size(), 7u) << "play ended before the back-off reached its longest wait";
    EXPECT_EQ(Count("Interstitial loaded"), 0);
    for (size_t i = 0; i + 1 < failed.size() && i + 1 < loads.size(); ++i)
        EXPECT_NEAR(loads[i + 1] - failed[i], std::pow(2.0, std::min<double>(6, i + 1)), 0.05)
            << "after failure " << i + 1;
    const int impressions_logged = Count("Mediation revenue paid event received") +
                                   Count("Direct network paid event received");
    // No ad was asked to show with none ready.
    EXPECT_TRUE(Times("Interstitial failed to display").empty());
    EXPECT_TRUE(Times("Rewarded ad failed to display").empty());

    // The run ends; the journals hold what left the game.
    run.reset();
    const std::vector<Json> analytics = JournalLines(folder.file("analytics.jsonl"));
    const std::vector<Json> attribution = JournalLines(folder.file("attribution.jsonl"));

    // One analytics impression and one attribution revenue record per paid impression.
    const std::vector<Json> impressions = Named(analytics, "ad_impression_NiBG");
    const std::vector<Json> revenues = Named(attribution, "ad_revenue");
    EXPECT_EQ(impressions.size(), analytics.size()) << "analytics got other events";
    EXPECT_EQ(static_cast<int>(impressions.size()), impressions_logged);
    EXPECT_EQ(revenues.size(), impressions.size());

    int rewarded = 0;
    for (const Json& line : impressions) {
        const Json& p = line.at("params");
        std::vector<std::string> names;
        for (const auto& [name, value] : p.items()) names.push_back(name);
        EXPECT_EQ(names,
                  (std::vector<std::string>{"ad_platform", "ad_source", "ad_unit_name", "currency",
                                            "value", "placement", "country_code", "ad_format"}));
        EXPECT_EQ(p.at("ad_platform"), "mediation");
        EXPECT_EQ(p.at("currency"), "USD");
        EXPECT_GT(p.at("value").get<double>(), 0);
        EXPECT_NE(p.at("ad_format"), "interstitial") << "an unfilled format was paid";
        if (p.at("ad_source") == "mediation") {
            EXPECT_EQ(p.at("country_code"), "US");
        } else {  // the direct network names only its currency, where the format stands
            EXPECT_EQ(p.at("ad_source"), "");
            EXPECT_EQ(p.at("ad_format"), "USD");
        }
        if (p.at("ad_format") == "rewarded") {
            ++rewarded;
            EXPECT_EQ(p.at("ad_unit_name"), AdsIDS::MaxRewardedAdID);
            EXPECT_DOUBLE_EQ(p.at("value").get<double>(), 0.01);
        }
    }
    EXPECT_EQ(rewarded, 1);
    // The two reports of an impression are written one after the other: the k-th of each
    // journal is the same impression.
    for (size_t k = 0; k < revenues.size() && k < impressions.size(); ++k) {
        const Json& record = revenues[k];
        const Json& p = impressions[k].at("params");
        EXPECT_EQ(record.at("revenue").at("currency"), "USD");
        EXPECT_DOUBLE_EQ(record.at("revenue").at("amount").get<double>(),
                         p.at("value").get<double>());
        if (record.at("network") == "mediation") {
            EXPECT_EQ(p.at("ad_source"), "mediation") << k;
            EXPECT_EQ(record.at("params"), (Json{{"country", "US"},
                                                 {"ad_unit", p.at("ad_unit_name")},
                                                 {"ad_type", p.at("ad_format")},
                                                 {"placement", ""}}));
        } else {
            EXPECT_EQ(record.at("network"), "direct");
            EXPECT_EQ(p.at("ad_source"), "") << k;
            EXPECT_EQ(record.at("params").at("country"), "USD");
            EXPECT_NE(record.at("params").value("ad_type", ""), "") << k;
        }
    }

    // The mediation load events: every failure of the interstitial, the rewarded video's
    // loads and its one display; the interstitial never loaded nor showed.
    const std::vector<Json> inter_failed = Named(attribution, "af_inters_Failed");
    EXPECT_EQ(inter_failed.size(), failed.size());
    for (const Json& line : inter_failed)
        EXPECT_EQ(line.at("params"), (Json{{"category", "Interstitial"}, {"action", "Failed"}}));
    EXPECT_TRUE(Named(attribution, "af_inters_Api_called").empty());
    EXPECT_TRUE(Named(attribution, "af_inters_Display").empty());
    EXPECT_GE(Named(attribution, "af_Rewarded_Api_called").size(), 1u);
    const std::vector<Json> rewarded_display = Named(attribution, "af_rewarded_Display");
    ASSERT_EQ(rewarded_display.size(), 1u);
    EXPECT_EQ(rewarded_display[0].at("params"),
              (Json{{"category", "Rewarded"}, {"action", "Display"}}));
}

}  // namespace
