/*
 * Tests the remote configuration service against a local HTTP server: fetching, activating,
 * caching, throttling and teardown. A fetched document is held back until it is activated, and
 * lookups fall from the active document to the defaults and then to a static empty value.
 * Completions are posted to a queue that stands for the main thread, so a test has to drain it
 * before a callback can run. Time is a plain field that the tests move forward by hand, which
 * makes cache ages and throttle periods exact. The last test runs the service inside a real
 * engine, where frames take the place of the queue.
 */
#include "platform/services/remote_config.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "ads/MaxAdManager.h"
#include "platform/engine/engine.h"
#include "platform/store/debug_log.h"
#include "support/LocalHttpServer.h"
#include "support/PostedQueue.h"
#include "support/TempFolder.h"

namespace {

using namespace std::chrono_literals;
using wp::FetchFailureReason;
using wp::FetchOutcome;
using wp::LastFetchStatus;
using wp::RemoteConfig;

// The order of the fields matters: http_ is built from a poster of main_thread_, so the queue has
// to be declared first, and it is also destroyed after the client.
class RemoteConfigTest : public ::testing::Test {
protected:
    // The service reads its clock through a lambda over now_, so a change to that field is seen at
    // once by services already made. The service must not outlive the fixture. The total timeout
    // of 1 second is real time and is what ends the slow server case, whose answer takes 2
    // seconds.
    std::unique_ptr<RemoteConfig> Make(const std::string& url) {
        wp::RemoteConfigOptions o;
        o.url = url;
        o.connect_timeout = 2;
        o.total_timeout = 1;
        o.now = [this] { return now_; };
        return std::make_unique<RemoteConfig>(std::move(o), http_, main_thread_.poster());
    }
    // Fetches and waits on the "main thread" for the callback.
    FetchOutcome Fetch(RemoteConfig& config, double cache_age = 0) {
        std::optional<FetchOutcome> outcome;
        config.fetch(cache_age, [&](FetchOutcome o) { outcome = o; });
        EXPECT_TRUE(main_thread_.drain_until([&] { return outcome.has_value(); }));
        return outcome.value_or(FetchOutcome::Failed);
    }
    // Fetches and activates `body` served at /good.
    std::unique_ptr<RemoteConfig> Active(const std::string& body) {
        server_.serve("/good", {.body = body});
        auto config = Make(server_.url("/good"));
        EXPECT_EQ(Fetch(*config), FetchOutcome::Completed);
        EXPECT_TRUE(config->activate());
        return config;
    }

    wp::LogCapture log_;
    LocalHttpServer server_;
    PostedQueue main_thread_;
    wp::HttpClient http_{main_thread_.poster()};
    // The Retry-After date in the throttle test is written to lie 300 seconds after this value;
    // change both together.
    wp::WallClock::time_point now_ = wp::WallClock::time_point{} + 1'700'000'000s;
};

TEST_F(RemoteConfigTest, FetchedValuesBecomeCurrentOnlyWhenActivated) {
    // "Off" checks that the word false is accepted in capitals. "time" is a string whose leading
    // zero must survive, while the numbers 80 and 0.5 are read back as their text.
    server_.serve("/doc", {.body = R"({"flag": true, "Off": "FALSE", "time": "080",
                                        "count": 80, "ratio": 0.5, "name": "wolf"})"});
    auto config = Make(server_.url("/doc"));
    config->set_defaults({{"flag", "false"}, {"only_default", "true"}});

    std::optional<FetchOutcome> outcome;
    config->fetch(0, [&](FetchOutcome o) { outcome = o; });
    // Pending is set within the call itself, before the queue has run anything.
    EXPECT_EQ(config->info().status, LastFetchStatus::Pending);
    ASSERT_TRUE(main_thread_.drain_until([&] { return outcome.has_value(); }));
    EXPECT_EQ(*outcome, FetchOutcome::Completed);
    EXPECT_EQ(config->info().status, LastFetchStatus::Success);
    EXPECT_EQ(config->info().fetch_time, now_);
    EXPECT_FALSE(config->get("flag").as_bool());  // still the default
    EXPECT_EQ(config->get("flag").source(), wp::RemoteValue::Source::Default);

    ASSERT_TRUE(config->activate());
    // Activation reports whether something newer took effect, so a second call without a fetch in
    // between gives false.
    EXPECT_FALSE(config->activate());  // nothing newer
    EXPECT_TRUE(config->get("flag").as_bool());
    EXPECT_EQ(config->get("flag").source(), wp::RemoteValue::Source::Remote);
    EXPECT_FALSE(config->get("Off").as_bool());
    EXPECT_EQ(config->get("time").as_string(), "080");
    EXPECT_EQ(config->get("count").as_string(), "80");
    EXPECT_EQ(config->get("ratio").as_string(), "0.5");
    EXPECT_TRUE(config->get("only_default").as_bool());
    // Nobody delivered it and it has no default.
    EXPECT_FALSE(config->get("missing").as_bool());
    EXPECT_EQ(config->get("missing").as_string(), "");
    // The source tells a missing key from one really set to false or to an empty string, which the
    // values alone cannot.
    EXPECT_EQ(config->get("missing").source(), wp::RemoteValue::Source::Static);
}

// Only true and false count as booleans here: 1, "0", "yes" and an empty string all throw. A key
// that nobody delivered is different and reads as false without throwing.
TEST_F(RemoteConfigTest, ValuesOfAnotherKindThrowWhenReadAsBooleans) {
    auto config = Active(R"({"number": 1, "zero": "0", "text": "yes", "empty": ""})");
    for (const char* key : {"number", "zero", "text", "empty"}) {
        SCOPED_TRACE(key);
        EXPECT_THROW((void)config->get(key).as_bool(), wp::RemoteValueError);
    }
}

TEST_F(RemoteConfigTest, ADocumentWithNoKeysReplacesEveryActiveValue) {
    auto config = Active(R"({"flag": true, "name": "wolf"})");
    server_.serve("/good", {.body = "{}"});
    ASSERT_EQ(Fetch(*config), FetchOutcome::Completed);
    ASSERT_TRUE(config->activate());
    // Activation replaces the document as a whole and does not merge: "flag" and "name" are gone,
    // and without defaults they read as false and as empty text.
    EXPECT_TRUE(config->active().empty());
    EXPECT_FALSE(config->get("flag").as_bool());
    EXPECT_EQ(config->get("name").as_string(), "");
}

TEST_F(RemoteConfigTest, AFailedFetchChangesNothing) {
    // Valid JSON whose padding alone is as long as the limit, so only the size check can refuse
    // it.
    const std::string oversized =
        R"({"flag": false, "pad": ")" + std::string(RemoteConfig::kMaxDocumentBytes, 'x') + "\"}";
    struct Case {
        const char* name;
        ScriptedResponse response;
        const char* error_contains;
    };
    // {"flag": false} is 15 bytes long, at offsets 0 to 14, so the NUL behind it is at byte 15,
    // counted from zero. The key with a line break is shown as a?b, which keeps the error on one
    // line. The endless body must fail by its size, not by the timeout.
    const std::vector<Case> cases = {
        {"invalid JSON", {.body = R"({"flag": false,)"}, "not valid JSON"},
        {"an array", {.body = R"([{"flag": false}])"}, "not a JSON object"},
        {"bytes after the document, behind a NUL",
         {.body = std::string(R"({"flag": false})") + '\0' + "junk"},
         "a NUL byte at byte 15"},
        {"a nested value",
         {.body = R"({"flag": false, "more": {"a": 1}})"},
         "\"more\" is not a string, a boolean or a number"},
        {"a null value", {.body = R"({"flag": null})"}, "\"flag\" is not"},
        {"a nested value under a key with a line break",
         {.body = R"({"a\nb": []})"},
         "\"a?b\" is not"},
        {"an oversized document", {.body = oversized}, "larger than 65536 bytes"},
        {"a body that never ends", {.endless = true}, "larger than 65536 bytes"},
        {"a server error", {.status = 500, .body = R"({"flag": false})"}, "HTTP status 500"},
        {"a redirect to file://",
         {.status = 302, .headers = {{"Location", "file:///etc/hostname"}}},
         "not supported"},
        {"a slow server", {.body = R"({"flag": false})", .delay_seconds = 2}, "timed out"},
    };
    // Each round sets up two documents before the failure: an active one with flag true and a
    // fetched one with flag false. The failed fetch must disturb neither, and the later activation
    // must still find the second.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto config = Active(R"({"flag": true})");
        server_.serve("/good", {.body = R"({"flag": false, "new": "1"})"});
        now_ += 10s;
        ASSERT_EQ(Fetch(*config), FetchOutcome::Completed);  // fetched, not yet activated
        const auto fetched_at = config->info().fetch_time;

        server_.serve("/good", c.response);
        // The clock moves on so that a failure which wrongly stored its own time would differ from
        // fetched_at by 10 seconds.
        now_ += 10s;
        EXPECT_EQ(Fetch(*config), FetchOutcome::Failed);
        EXPECT_EQ(config->info().status, LastFetchStatus::Failure);
        EXPECT_EQ(config->info().reason, FetchFailureReason::Error);
        EXPECT_NE(config->info().error.find(c.error_contains), std::string::npos)
            << config->info().error;
        // The fetch time belongs to the last good document, so a cache age is not counted from a
        // failed attempt.
        EXPECT_EQ(config->info().fetch_time, fetched_at);
        EXPECT_TRUE(config->get("flag").as_bool());  // the active document
        ASSERT_TRUE(config->activate());  // the one fetched before the failure
        EXPECT_FALSE(config->get("flag").as_bool());
        EXPECT_EQ(config->get("new").as_string(), "1");
    }
}

TEST_F(RemoteConfigTest, ARefusedConnectionIsAFailedFetch) {
    auto config =
        Make("http://127.0.0.1:" + std::to_string(LocalHttpServer::closed_port()) + "/doc");
    EXPECT_EQ(Fetch(*config), FetchOutcome::Failed);
    EXPECT_EQ(config->info().reason, FetchFailureReason::Error);
    EXPECT_NE(config->info().error.find("connect"), std::string::npos) << config->info().error;
    // The failure is logged once, with the same text that info() reports.
    ASSERT_EQ(log_.lines().size(), 1u);
    EXPECT_EQ(log_.lines()[0].text, "remote config fetch failed: " + config->info().error);
    EXPECT_FALSE(config->activate());
    EXPECT_FALSE(config->info().fetch_time.has_value());
}

TEST_F(RemoteConfigTest, TooManyRequestsThrottlesUntilRetryAfterHasPassed) {
    server_.serve("/doc", {.status = 429, .headers = {{"Retry-After", "120"}}});
    auto config = Make(server_.url("/doc"));
    EXPECT_EQ(Fetch(*config), FetchOutcome::Failed);
    EXPECT_EQ(config->info().status, LastFetchStatus::Failure);
    EXPECT_EQ(config->info().reason, FetchFailureReason::Throttled);
    EXPECT_EQ(config->info().throttled_until, now_ + 120s);
    EXPECT_EQ(server_.requests("/doc"), 1);

    // The server would now answer properly, so the failure that follows can only come from the
    // throttle kept in the service.
    server_.serve("/doc", {.body = R"({"flag": true})"});
    now_ += 119s;
    EXPECT_EQ(Fetch(*config), FetchOutcome::Failed);
    EXPECT_EQ(config->info().reason, FetchFailureReason::Throttled);
    EXPECT_EQ(server_.requests("/doc"), 1);  // the server was not asked

    // Exactly 120 seconds have passed: the end of the throttle is no longer part of it, so the
    // request goes out. Its success also clears throttled_until.
    now_ += 1s;
    EXPECT_EQ(Fetch(*config), FetchOutcome::Completed);
    EXPECT_EQ(server_.requests("/doc"), 2);
    EXPECT_FALSE(config->info().throttled_until.has_value());
}

TEST_F(RemoteConfigTest, ThrottleLengthWithoutAUsableRetryAfter) {
    struct Case {
        std::vector<std::pair<std::string, std::string>> headers;
        std::chrono::seconds throttle;
    };
    // A missing or unreadable header falls back to 60 seconds, an HTTP date is turned into the
    // distance from now_, and a very large number is cut to 86400 seconds, one day.
    const std::vector<Case> cases = {
        {{}, 60s},
        {{{"Retry-After", "soon"}}, 60s},
        {{{"Retry-After", "Tue, 14 Nov 2023 22:18:20 GMT"}}, 300s},  // 5 minutes after now_
        {{{"Retry-After", "999999999"}}, 86400s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.throttle.count());
        server_.serve("/doc", {.status = 429, .headers = c.headers});
        // The clock stands still in this loop, so a service shared between rounds would still be
        // throttled by the first case and never see the later headers.
        auto config = Make(server_.url("/doc"));
        EXPECT_EQ(Fetch(*config), FetchOutcome::Failed);
        EXPECT_EQ(config->info().throttled_until, now_ + c.throttle);
    }
}

TEST_F(RemoteConfigTest, ACacheAgeServesTheLastDocumentWithoutAsking) {
    server_.serve("/doc", {.body = R"({"flag": true})"});
    auto config = Make(server_.url("/doc"));
    ASSERT_EQ(Fetch(*config, 3600), FetchOutcome::Completed);
    // One second short of the cache age, so the held document still counts as fresh.
    now_ += 3599s;
    std::optional<FetchOutcome> outcome;
    config->fetch(3600, [&](FetchOutcome o) { outcome = o; });
    EXPECT_FALSE(outcome.has_value());  // handed over on the main thread, not in the call
    main_thread_.drain_until([&] { return outcome.has_value(); });
    EXPECT_EQ(outcome, FetchOutcome::Completed);
    EXPECT_EQ(server_.requests("/doc"), 1);
    EXPECT_EQ(Fetch(*config, 0), FetchOutcome::Completed);  // a cache age of zero always asks
    EXPECT_EQ(server_.requests("/doc"), 2);
    // The age counts from the second fetch, made at 3599 seconds, and is now exactly 3600. That is
    // already too old: a document is served from the cache only while its age is below the limit.
    now_ += 3600s;
    EXPECT_EQ(Fetch(*config, 3600), FetchOutcome::Completed);
    EXPECT_EQ(server_.requests("/doc"), 3);
}

TEST_F(RemoteConfigTest, AFetchAskedForWhilePendingJoinsIt) {
    // The delay keeps the first request open while the second call is made.
    server_.serve("/doc", {.body = R"({"flag": true})", .delay_seconds = 0.3});
    auto config = Make(server_.url("/doc"));
    int completions = 0;
    config->fetch(0, [&](FetchOutcome) { ++completions; });
    config->fetch(0, [&](FetchOutcome) { ++completions; });
    EXPECT_EQ(config->info().status, LastFetchStatus::Pending);
    ASSERT_TRUE(main_thread_.drain_until([&] { return completions == 2; }));
    // Runs whatever is still queued, so a callback delivered twice would raise the count above 2.
    main_thread_.drain();
    EXPECT_EQ(completions, 2);
    EXPECT_EQ(server_.requests("/doc"), 1);
}

TEST_F(RemoteConfigTest, FetchAndActivateRightAfterAFetchActivatesAtOnce) {
    server_.serve("/doc", {.body = R"({"flag": true})"});
    auto config = Make(server_.url("/doc"));
    ASSERT_EQ(Fetch(*config), FetchOutcome::Completed);
    std::optional<bool> activated;
    config->fetch_and_activate(RemoteConfig::kDefaultCacheAge, [&](bool a) { activated = a; });
    // Readers right after the call see the fetched values.
    EXPECT_TRUE(config->get("flag").as_bool());
    main_thread_.drain_until([&] { return activated.has_value(); });
    EXPECT_EQ(activated, true);
    EXPECT_EQ(server_.requests("/doc"), 1);

    // Past the cache age it fetches first.
    server_.serve("/doc", {.body = R"({"flag": false})"});
    now_ += 13h;
    // Without the reset, the value from the first round would end the wait below at once.
    activated.reset();
    // The new document turns flag from true to false, so the last check can only pass if it was
    // both fetched and activated.
    config->fetch_and_activate(RemoteConfig::kDefaultCacheAge, [&](bool a) { activated = a; });
    ASSERT_TRUE(main_thread_.drain_until([&] { return activated.has_value(); }));
    EXPECT_EQ(activated, true);
    EXPECT_FALSE(config->get("flag").as_bool());
}

// Without a server to ask, a fetch fails (as on a device without a network) and nothing
// becomes active, so the steps that follow a real fetch do not run.
TEST_F(RemoteConfigTest, WithoutAURLAFetchFails) {
    auto config = Make("");
    EXPECT_EQ(Fetch(*config), FetchOutcome::Failed);
    EXPECT_EQ(config->info().status, LastFetchStatus::Failure);
    EXPECT_EQ(config->info().reason, FetchFailureReason::Error);
    EXPECT_FALSE(config->info().fetch_time.has_value());
    EXPECT_FALSE(config->activate());
    EXPECT_TRUE(config->active().empty());
    EXPECT_TRUE(log_.contains(
        "remote config fetch failed: no remote configuration address; the defaults stay"));
}

// The bundled template of the server's document holds every setting at the game's own
// default, so a server set up from it changes nothing.
TEST_F(RemoteConfigTest, TheBundledTemplateHoldsTheAdSettingsDefaults) {
    std::ifstream in(wp::bundled_remote_config_path());
    const std::string text{std::istreambuf_iterator<char>(in), {}};
    std::string error;
    const auto document = wp::parse_remote_config(text, &error);
    ASSERT_TRUE(document.has_value()) << error;
    // The 27 flags and the two text settings checked below add up to 29. A key added to the
    // template changes this count and has to be added to the checks as well.
    EXPECT_EQ(document->size(), 29u);
    // A missing key gives a text that is neither "true" nor "false", so it fails the comparison
    // with a readable message instead of reading past the end of the map.
    const auto value = [&](const char* key) {
        const auto found = document->find(key);
        return found == document->end() ? std::string("<missing>") : found->second;
    };
    const MaxAdManager defaults;
    // The expected values come from a newly built MaxAdManager, so a changed default there fails
    // until the template follows. The last two have their expected value written here.
    const std::vector<std::pair<const char*, bool>> flags = {
        {"disableAdmobAds", defaults.disableAdmobAds},
        {"maxBigBannerPriorty", defaults.maxBigBannerPriorty},
        {"maxAppOpenPriorty", defaults.maxAppOpenPriorty},
        {"maxTopBannerPriorty", defaults.maxTopBannerPriorty},
        {"disableAppOpenForground", defaults.disableAppOpenForground},
        {"admobRewardedPriorty", defaults.admobRewardedPriorty},
        {"mainMenuAdmobPriorty", defaults.mainMenuAdmobPriorty},
        {"gamePlayMaxPriorty", defaults.gamePlayMaxPriorty},
        {"GPmaxTopBannerPriorty", defaults.GPmaxTopBannerPriorty},
        {"isrussianlangdisabled", defaults.isrussianlangdisabled},
        {"enableSaterBanner", defaults.enableSaterBanner},
        {"_modeSelectionString", defaults._modeSelectionString},
        {"_skipCutSceneAdString", defaults._skipCutSceneAdString},
        {"_gpPauseAdString", defaults._gpPauseAdString},
        {"_exitDialogAdString", defaults._exitDialogAdString},
        {"_ShowShowRadioString", defaults._ShowShowRadioString},
        {"_ShowCutSceneString", defaults._ShowCutSceneString},
        {"_showMiniGameString", defaults._showMiniGameString},
        {"enabletopbanner", defaults.enabletopbanner},
        {"EnableAdaptiveBanner", defaults.EnableAdaptiveBanner},
        {"enableStartertopbanner", defaults.enableStartertopbanner},
        {"enableMaxpanelTopBanner", defaults.enableMaxpanelTopBanner},
        {"EnableBigBannerStartUp", defaults.EnableBigBannerStartUp},
        {"disableAllAds7", defaults.disableAllAds7},
        {"tutrioltomainmenu", defaults.tutrioltomainmenu},
        {"disableLandscapeCP", false},
        {"disableNativeCP", false},
    };
    for (const auto& [key, flag] : flags) {
        SCOPED_TRACE(key);
        EXPECT_EQ(value(key), flag ? "true" : "false");
    }
    EXPECT_EQ(value("_playerHealthString"), defaults._playerHealthString);
    EXPECT_EQ(value("_gamePlayAdTimeString"), defaults._gamePlayAdTimeString);
}

TEST_F(RemoteConfigTest, ResultsOfADestroyedServiceAreDropped) {
    server_.serve("/doc", {.body = R"({"flag": true})", .delay_seconds = 0.2});
    bool called = false;
    auto config = Make(server_.url("/doc"));
    config->fetch(0, [&](FetchOutcome) { called = true; });
    // The HTTP client belongs to the fixture and lives on, so the transfer can still finish and
    // post its result after the service is gone. The two drains below let that happen before the
    // check.
    config.reset();
    main_thread_.drain_until([this] { return http_.in_flight() == 0; });
    main_thread_.drain();
    EXPECT_FALSE(called);
}

}  // namespace

// The engine's service: the command line's URL, completions in a frame, and a transfer
// still under way when the engine goes.
TEST(EngineRemoteConfig, CompletesInAFrameAndGoesWithTheEngine) {
    LocalHttpServer server;
    server.serve("/doc", {.body = R"({"flag": true})"});
    server.serve("/slow", {.body = R"({"flag": true})", .delay_seconds = 5});
    wp::LogCapture log;
    {
        wp::set_remote_config_url(server.url("/doc"));
        wp::Engine engine;
        RemoteConfig& config = wp::engine_remote_config(engine);
        // The engine hands out one service, so the state of a fetch is shared by everyone who asks
        // for it.
        EXPECT_EQ(&config, &wp::engine_remote_config(engine));
        std::optional<FetchOutcome> outcome;
        config.fetch(0, [&](FetchOutcome o) { outcome = o; });
        // Uses the real clock, as the engine does not run on the fixture's now_. The limit turns a
        // lost completion into a failed check instead of an endless loop.
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        while (!outcome && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(2ms);
            engine.run_frame(1.0 / 60);
        }
        EXPECT_EQ(outcome, FetchOutcome::Completed);
        ASSERT_TRUE(config.activate());
        EXPECT_TRUE(config.get("flag").as_bool());
    }
    // Engine teardown forgets the command line's URL.
    EXPECT_EQ(wp::remote_config_url(), "");

    const auto start = std::chrono::steady_clock::now();
    {
        wp::set_remote_config_url(server.url("/slow"));
        wp::Engine engine;
        bool called = false;
        wp::engine_remote_config(engine).fetch(0, [&](FetchOutcome) { called = true; });
        engine.run_frame(1.0 / 60);
        EXPECT_FALSE(called);
    }
    // The answer takes 5 seconds, so staying below 3 shows that engine teardown gives the transfer
    // up instead of waiting for it. Giving it up is not logged as an error either.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 3s);
    EXPECT_EQ(log.error_count(), 0);
}
