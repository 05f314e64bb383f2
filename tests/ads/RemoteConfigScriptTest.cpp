// The remote configuration component against a real local HTTP server: what a served
// document does to the ad settings, the language rule, the failure lines, and the bounded
// debug buffer.
#include "ads/RemoteConfig_Script.h"

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <functional>
#include <optional>
#include <string>
#include <thread>

#include "ads/MaxAdManager.h"
#include "core/SceneTable.h"
#include "platform/engine/engine.h"
#include "platform/services/remote_config.h"
#include "platform/store/debug_log.h"
#include "platform/system/system_language.h"
#include "scenes/GameRun.h"
#include "scenes/GameScenes.h"
#include "support/Frame.h"
#include "support/LocalHttpServer.h"
#include "support/TempFolder.h"

namespace {

using namespace std::chrono_literals;

// The flags the language rule sets, and the value it gives each.
struct RuleFlag {
    const char* key;
    bool MaxAdManager::*field;
    bool value;
};
constexpr RuleFlag kRuleFlags[] = {
    {"admobRewardedPriorty", &MaxAdManager::admobRewardedPriorty, false},
    {"mainMenuAdmobPriorty", &MaxAdManager::mainMenuAdmobPriorty, false},
    {"maxTopBannerPriorty", &MaxAdManager::maxTopBannerPriorty, true},
    {"maxAppOpenPriorty", &MaxAdManager::maxAppOpenPriorty, true},
    {"gamePlayMaxPriorty", &MaxAdManager::gamePlayMaxPriorty, true},
    {"GPmaxTopBannerPriorty", &MaxAdManager::GPmaxTopBannerPriorty, true},
};

// A start-up with the facade and the component, its service pointed at the local server.
struct StartUpRun {
    // Serves `body` (or `response`) at /config and runs the start-up until the fetch is done.
    void StartWith(const std::string& body) { StartWith(ScriptedResponse{.body = body}); }
    void StartWith(ScriptedResponse response) {
        server.serve("/config", std::move(response));
        wp::set_remote_config_url(server.url("/config"));
        engine.add_scene("Boot", GameScenes::BuildStartUp);
        engine.load_scene("Boot");
        engine.run_frame(kFrame);
        ASSERT_TRUE(RemoteConfig_Script::Instance);
        ASSERT_TRUE(RunUntil([this] { return FetchEnded(); }));
    }
    bool FetchEnded() const {
        return log.contains_error("Fetch completed successfully!") ||
               log.contains_error("Fetch encountered an error.");
    }
    bool RunUntil(const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            std::this_thread::sleep_for(2ms);
            engine.run_frame(kFrame);
        }
        return true;
    }
    // Serves `body`, fetches and activates it through the service, and applies it again.
    void Reapply(const std::string& body) {
        server.serve("/config", {.body = body});
        wp::RemoteConfig& service = wp::engine_remote_config(engine);
        std::optional<wp::FetchOutcome> outcome;
        service.fetch(0, [&](wp::FetchOutcome o) { outcome = o; });
        ASSERT_TRUE(RunUntil([&] { return outcome.has_value(); }));
        ASSERT_EQ(*outcome, wp::FetchOutcome::Completed);
        ASSERT_TRUE(service.activate());
        log.clear();
        RemoteConfig_Script::Instance->DisplayData();
    }
    static MaxAdManager& Ads() { return *MaxAdManager::Instance; }
    static RemoteConfig_Script& Script() { return *RemoteConfig_Script::Instance; }

    LocalHttpServer server;
    wp::LogCapture log;
    wp::Engine engine;
};

class RemoteConfigScript : public ::testing::Test, public StartUpRun {};

TEST_F(RemoteConfigScript, ADocumentWithNoKeysClearsEveryFlagAndKeepsTheTexts) {
    wp::set_system_language("en");
    StartWith("{}");
    const char* const steps[] = {"RemoteConfig configured and ready!", "Fetching data...",
                                 "Fetch completed successfully!"};
    size_t at = 0;
    for (const wp::LogLine& line : log.lines())
        if (at < std::size(steps) && line.text == steps[at]) ++at;
    EXPECT_EQ(at, std::size(steps));
    EXPECT_TRUE(log.has_error_containing("Remote data loaded and ready (last fetch time "));
    EXPECT_EQ(Script().dependencyStatus, wp::DependencyStatus::Available);
    // The values before and after, as the component reports them.
    for (const char* line :
         {"disableAdmobAdsxxx=False", "maxBigBannerPriortyxxxFalse", "maxAppOpenPriortyxxxFalse",
          "maxTopBannerPriortyxxxTrue", "disableAdmobAds=False", "maxBigBannerPriortyFalse",
          "maxAppOpenPriortyFalse", "maxTopBannerPriortyFalse"})
        EXPECT_TRUE(log.contains_error(line)) << line;

    const MaxAdManager& a = Ads();
    for (const bool flag :
         {a.disableAdmobAds,         a.maxBigBannerPriorty,       a.maxAppOpenPriorty,
          a.maxTopBannerPriorty,     a.disableAppOpenForground,   a.admobRewardedPriorty,
          a.mainMenuAdmobPriorty,    a.gamePlayMaxPriorty,        a.GPmaxTopBannerPriorty,
          a.isrussianlangdisabled,   a.enableSaterBanner,         a._modeSelectionString,
          a._skipCutSceneAdString,   a._gpPauseAdString,          a._exitDialogAdString,
          a._ShowShowRadioString,    a._ShowCutSceneString,       a._showMiniGameString,
          a.enabletopbanner,         a.EnableAdaptiveBanner,      a.enableStartertopbanner,
          a.enableMaxpanelTopBanner, a.EnableBigBannerStartUp,    a.disableAllAds7,
          a.tutrioltomainmenu,       Script().disableLandscapeCP, Script().disableNativeCP})
        EXPECT_FALSE(flag);
    EXPECT_EQ(a._playerHealthString, "100");
    EXPECT_EQ(a._gamePlayAdTimeString, "80");
    // No value was of the wrong kind: no line about one.
    EXPECT_FALSE(log.has_error_containing("remote config:"));

    // On a Russian device the same document ends with the rule's values.
    wp::set_system_language("ru");
    Reapply("{}");
    for (const RuleFlag& f : kRuleFlags) EXPECT_EQ(Ads().*f.field, f.value) << f.key;
    EXPECT_FALSE(Ads().maxBigBannerPriorty);
    EXPECT_FALSE(Ads().enableMaxpanelTopBanner);
}

// Russian and the generic Chinese value move the placements; the two Chinese scripts and
// other languages do not, nor does any language once the rule is switched off remotely.
TEST_F(RemoteConfigScript, TheLanguageRuleFollowsTheSystemLanguage) {
    std::string body = R"({"maxBigBannerPriorty": true, "enableMaxpanelTopBanner": false)";
    for (const RuleFlag& f : kRuleFlags)
        body += std::string(", \"") + f.key + "\": " + (f.value ? "false" : "true");
    StartWith(body + "}");
    const struct {
        std::string_view language;
        bool rule_disabled;
        bool moved;
    } cases[] = {
        {wp::kLanguageRussian, false, true},
        {wp::kLanguageChinese, false, true},
        {wp::kLanguageChineseSimplified, false, false},
        {wp::kLanguageChineseTraditional, false, false},
        {"en", false, false},
        {wp::kLanguageRussian, true, false},
        {wp::kLanguageChinese, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.language) + (c.rule_disabled ? " rule off" : ""));
        wp::set_system_language(std::string(c.language));
        Reapply(body + ", \"isrussianlangdisabled\": " + (c.rule_disabled ? "true}" : "false}"));
        for (const RuleFlag& f : kRuleFlags)
            EXPECT_EQ(Ads().*f.field, c.moved ? f.value : !f.value) << f.key;
        EXPECT_TRUE(Ads().maxBigBannerPriorty);
        EXPECT_FALSE(Ads().enableMaxpanelTopBanner);
    }
}

// A value of the wrong kind keeps the previous one with one line naming the key, and every
// key after it is still applied (the last keys of the table among them).
TEST_F(RemoteConfigScript, AValueOfTheWrongKindKeepsThePreviousValue) {
    wp::set_system_language("en");
    StartWith(R"({"disableAdmobAds": 1, "maxBigBannerPriorty": "1", "maxTopBannerPriorty": "yes",
                  "maxAppOpenPriorty": "TRUE", "tutrioltomainmenu": true,
                  "_gamePlayAdTimeString": "-5", "_playerHealthString": "full",
                  "disableLandscapeCP": 0, "disableNativeCP": true})");
    EXPECT_FALSE(Ads().disableAdmobAds);
    EXPECT_FALSE(Ads().maxBigBannerPriorty);
    EXPECT_TRUE(Ads().maxTopBannerPriorty);
    EXPECT_TRUE(Ads().maxAppOpenPriorty);  // any case reads as a boolean
    EXPECT_TRUE(Ads().tutrioltomainmenu);
    EXPECT_EQ(Ads()._gamePlayAdTimeString, "80");
    EXPECT_EQ(Ads()._playerHealthString, "100");
    EXPECT_FALSE(Script().disableLandscapeCP);
    EXPECT_TRUE(Script().disableNativeCP);
    for (
        const char* line : {
            R"(remote config: "disableAdmobAds" is not a boolean; kept False)",
            R"(remote config: "maxBigBannerPriorty" is not a boolean; kept False)",
            R"(remote config: "maxTopBannerPriorty" is not a boolean; kept True)",
            R"(remote config: "_gamePlayAdTimeString" is not a whole number of seconds from 1 to 3600; kept 80)",
            R"(remote config: "_playerHealthString" is not a decimal number; kept 100)",
            R"(remote config: "disableLandscapeCP" is not a boolean; kept False)",
        })
        EXPECT_EQ(log.count(line), 1) << line;
    int kept_lines = 0;
    for (const wp::LogLine& line : log.lines())
        kept_lines += line.text.starts_with("remote config: \"") ? 1 : 0;
    EXPECT_EQ(kept_lines, 6);
}

TEST_F(RemoteConfigScript, TheAdTimeTakesWholeSecondsFromOneToAnHour) {
    StartWith("{}");
    const struct {
        const char* value;  // as it stands in the document
        const char* stored;  // nullptr: the previous value stays, with one line
    } cases[] = {
        {R"("120")", "120"},
        {R"("080")", "80"},
        {R"("+45")", "45"},
        {R"("80.0")", "80"},
        {"90", "90"},
        {R"("1")", "1"},
        {R"("3600")", "3600"},
        {R"("0")", nullptr},
        {R"("-5")", nullptr},
        {R"("3601")", nullptr},
        {R"("99999999999999999999999999999999")", nullptr},
        {R"("1e3")", nullptr},
        {R"("90.5")", nullptr},
        {R"("NaN")", nullptr},
        {R"("Infinity")", nullptr},
        {R"(" 60")", nullptr},
        {R"("")", nullptr},
        {"true", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        Ads()._gamePlayAdTimeString = "77";
        Reapply(std::string(R"({"_gamePlayAdTimeString": )") + c.value + "}");
        EXPECT_EQ(Ads()._gamePlayAdTimeString, c.stored != nullptr ? c.stored : "77");
        EXPECT_EQ(log.has_error_containing(R"("_gamePlayAdTimeString" is not)"),
                  c.stored == nullptr);
    }
}

TEST_F(RemoteConfigScript, ThePlayerHealthTextIsStoredUnchangedWhenItIsANumber) {
    StartWith("{}");
    const struct {
        const char* value;
        const char* stored;
    } cases[] = {
        {R"("250")", "250"}, {R"("012.50")", "012.50"}, {"75", "75"},
        {R"("abc")", "100"}, {R"("12,5")", "100"},      {R"("")", "100"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        Ads()._playerHealthString = "100";
        Reapply(std::string(R"({"_playerHealthString": )") + c.value + "}");
        EXPECT_EQ(Ads()._playerHealthString, c.stored);
    }
}

// A fetch that does not succeed applies nothing: the defaults hold for the run, and the
// lines tell why.
TEST(RemoteConfigScriptFailure, AFailedFetchLeavesTheDefaults) {
    const std::string oversized =
        R"({"disableAdmobAds": true, "pad": ")" + std::string(size_t{70} * 1024, 'x') + "\"}";
    const struct {
        const char* name = nullptr;
        ScriptedResponse response;
        const char* line = nullptr;
    } cases[] = {
        {"server error", {.status = 500, .body = "{}"}, "Fetch failed for unknown reason"},
        {"not a document", {.body = "[1, 2]"}, "Fetch failed for unknown reason"},
        {"oversized", {.body = oversized}, "Fetch failed for unknown reason"},
        {"endless", {.endless = true}, "Fetch failed for unknown reason"},
        {"slow", {.body = "{}", .delay_seconds = 5}, "Fetch failed for unknown reason"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto started = std::chrono::steady_clock::now();
        {
            StartUpRun run;
            wp::set_remote_config_timeouts(1, 0.5);
            run.StartWith(c.response);
            EXPECT_TRUE(run.log.contains_error("Fetch encountered an error."));
            EXPECT_TRUE(run.log.contains_error(c.line));
            EXPECT_FALSE(run.log.has_error_containing("Remote data loaded"));
            EXPECT_TRUE(run.Ads().maxTopBannerPriorty);
            EXPECT_FALSE(run.Ads().disableAdmobAds);
            EXPECT_EQ(run.Ads()._gamePlayAdTimeString, "80");
        }
        // The slow server is given up at the set timeout, not at the defaults.
        EXPECT_LT(std::chrono::steady_clock::now() - started, 4s);
    }
}

// The bundled settings are the defaults, not a fetch: a Russian device with no settings
// server keeps the facade's defaults, and the language rule, which follows a real fetch,
// does not run.
TEST(RemoteConfigScriptFailure, WithoutAnAddressNothingIsFetchedAndTheLanguageRuleDoesNotRun) {
    wp::set_system_language("ru");
    StartUpRun run;
    wp::set_remote_config_url("");
    run.engine.add_scene("Boot", GameScenes::BuildStartUp);
    run.engine.load_scene("Boot");
    run.engine.run_frame(kFrame);
    ASSERT_TRUE(run.RunUntil([&run] { return run.FetchEnded(); }));
    EXPECT_TRUE(run.log.contains_error("Fetch encountered an error."));
    EXPECT_TRUE(run.log.contains_error("Fetch failed for unknown reason"));
    EXPECT_FALSE(run.log.has_error_containing("Remote data loaded"));
    const MaxAdManager defaults;
    for (const RuleFlag& flag : kRuleFlags) {
        SCOPED_TRACE(flag.key);
        EXPECT_EQ(run.Ads().*flag.field, defaults.*flag.field);
    }
    wp::set_system_language("en");
}

std::string UtcText(wp::WallClock::time_point at) {
    const std::time_t seconds = wp::WallClock::to_time_t(at);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S UTC", &utc);
    return text;
}

TEST_F(RemoteConfigScript, TooManyRequestsTellsUntilWhenFetchingIsThrottled) {
    const auto before = wp::WallClock::now();
    StartWith({.status = 429, .headers = {{"Retry-After", "120"}}, .body = "{}"});
    const auto after = wp::WallClock::now();
    EXPECT_TRUE(log.contains_error("Fetch encountered an error."));
    const bool named = log.contains_error("Fetch throttled until " + UtcText(before + 120s)) ||
                       log.contains_error("Fetch throttled until " + UtcText(after + 120s));
    EXPECT_TRUE(named);
    EXPECT_FALSE(log.contains_error("Fetch failed for unknown reason"));
    EXPECT_TRUE(Ads().maxTopBannerPriorty);
}

// A fetch that another caller starts while the component's completion is on its way: the
// component finds the latest fetch pending and applies nothing.
TEST_F(RemoteConfigScript, APendingLastFetchIsReportedAndNothingApplied) {
    server.serve("/config", {.body = R"({"disableAdmobAds": true})", .delay_seconds = 0.3});
    wp::set_remote_config_url(server.url("/config"));
    wp::RemoteConfig& service = wp::engine_remote_config(engine);
    // Started first, so its callback runs first and starts the next fetch.
    service.fetch(0, [&](wp::FetchOutcome) { service.fetch(0); });
    engine.add_scene("Boot", GameScenes::BuildStartUp);
    engine.load_scene("Boot");
    ASSERT_TRUE(RunUntil([this] { return FetchEnded(); }));
    EXPECT_TRUE(log.contains_error("Fetch completed successfully!"));
    EXPECT_TRUE(log.contains_error("Latest Fetch call still pending."));
    EXPECT_FALSE(log.has_error_containing("Remote data loaded"));
    EXPECT_FALSE(log.has_error_containing("disableAdmobAds"));
    EXPECT_FALSE(Ads().disableAdmobAds);
}

TEST_F(RemoteConfigScript, DebugLogKeepsTheNewestTextWithinTheBound) {
    StartWith("{}");
    RemoteConfig_Script& script = Script();
    const size_t bound = RemoteConfig_Script::kMaxLogSize;
    const std::string line(99, 'a');  // 100 with its line break

    // Full to the byte: one more line drops just enough of the oldest whole lines.
    script.logText = std::string(bound - 3, 'o') + "\n" + "p\n";
    log.clear();
    script.DebugLog(line);
    EXPECT_TRUE(log.contains(line));
    EXPECT_EQ(script.logText, "p\n" + line + "\n");
    EXPECT_EQ(script.scrollViewVector.y, 2147483648.0f);

    // Many lines: each append stays within the bound and keeps the newest lines whole.
    script.logText.clear();
    for (int i = 0; i < 400; ++i) script.DebugLog(std::to_string(i) + line);
    EXPECT_LE(script.logText.size(), bound);
    EXPECT_GT(script.logText.size(), bound - 110);
    EXPECT_TRUE(script.logText.ends_with("399" + line + "\n"));
    EXPECT_EQ(script.logText.find(std::to_string(399 - bound / 100 - 2) + line), std::string::npos);
    EXPECT_NE(script.logText.front(), '\n');

    // One line longer than the bound keeps its own end, cut where a character starts.
    std::string huge;
    for (size_t i = 0; huge.size() < bound + 500; ++i) huge += i % 7 == 0 ? "\u00e9" : "b";
    huge += "END";
    script.DebugLog(huge);
    EXPECT_LE(script.logText.size(), bound);
    EXPECT_GE(script.logText.size(), bound - 1);
    EXPECT_TRUE(script.logText.ends_with("END\n"));
    EXPECT_NE(static_cast<unsigned char>(script.logText.front()) & 0xC0, 0x80);
    // The next line pushes that one out whole, as any older line.
    script.DebugLog("next");
    EXPECT_EQ(script.logText, "next\n");
}

// The game's own start-up, its settings document on the local server: the run uses the
// served settings, and the component survives into the main menu.
TEST(RemoteConfigStartUp, TheServedDocumentChangesTheSettingsOfThatRun) {
    LocalHttpServer server;
    server.serve("/settings.json", {.body = R"({"maxTopBannerPriorty": false,
        "gamePlayMaxPriorty": true, "enableStartertopbanner": true, "EnableAdaptiveBanner": true,
        "isrussianlangdisabled": true, "_gamePlayAdTimeString": "45", "disableNativeCP": true})"});
    TempFolder folder;
    wp::LogCapture log;
    wp::set_remote_config_url(server.url("/settings.json"));
    GameRun run({folder.path(), "", 3});
    ASSERT_TRUE(run.ok()) << run.error();
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (!log.has_error_containing("Remote data loaded and ready") &&
           std::chrono::steady_clock::now() < deadline) {
        run.run_headless(kFrame);
        std::this_thread::sleep_for(2ms);
    }
    ASSERT_LT(run.engine().game_time(), 11.0);
    EXPECT_EQ(server.requests("/settings.json"), 1);
    EXPECT_TRUE(log.contains_error("maxTopBannerPriortyFalse"));
    EXPECT_FALSE(MaxAdManager::Instance->maxTopBannerPriorty);
    EXPECT_EQ(MaxAdManager::Instance->_gamePlayAdTimeString, "45");

    run.run_headless(12.5 - run.engine().game_time());
    ASSERT_EQ(run.engine().active_scene_build_index(), SceneTable::MainMenuIndex);
    EXPECT_TRUE(RemoteConfig_Script::Instance.alive());
    EXPECT_TRUE(RemoteConfig_Script::Instance->disableNativeCP);
    EXPECT_FALSE(MaxAdManager::Instance->maxTopBannerPriorty);
    EXPECT_EQ(server.requests("/settings.json"), 1);  // once per run
}

}  // namespace
