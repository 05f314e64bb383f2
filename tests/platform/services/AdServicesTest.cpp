// The two simulated ad services: loads after their latency, fill rate and error code from
// the behaviour file, full-screen shows that pause and resume the app, rewards only for a
// full showing, revenue in each service's units, notifications only on the main thread in
// the frame after they happen, and the behaviour file refused as a whole when it is bad.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/scene.h"
#include "platform/services/ad_behaviour.h"
#include "platform/services/ad_service.h"
#include "platform/store/debug_log.h"
#include "platform/store/persistent_data.h"
#include "support/Frame.h"
#include "support/TempFolder.h"

namespace {

// Points the run's data folder elsewhere for one test.
class DataFolderFor {
public:
    // The initialiser saves the current path before the body replaces it. Saving it afterwards
    // would store the new path, and the destructor would then restore nothing.
    explicit DataFolderFor(const std::string& path) : previous_(wp::persistent_data_path()) {
        wp::set_persistent_data_path(path);
    }
    ~DataFolderFor() { wp::set_persistent_data_path(previous_); }
    // A copy would put the old path back when its own life ended, possibly while the original was
    // still meant to hold the new one.
    DataFolderFor(const DataFolderFor&) = delete;
    DataFolderFor& operator=(const DataFolderFor&) = delete;

private:
    std::string previous_;
};

// Every notification and app pause, in order, with the frame it arrived in.
struct Timeline {
    // add() extends this vector and the next together, so frames[i] is the frame in which
    // entries[i] arrived.
    std::vector<std::string> entries;
    std::vector<uint64_t> frames;
    bool off_main_thread = false;
    // Taken where the Timeline is built, so a fresh one has to be made on the thread that runs the
    // engine. The tests do this from the test body.
    std::thread::id main = std::this_thread::get_id();

    void add(const std::string& what) {
        // The flag stays set until the whole Timeline is replaced, so a test can check it once at
        // the end and still catch a single stray call.
        if (std::this_thread::get_id() != main) off_main_thread = true;
        entries.push_back(what);
        frames.push_back(wp::Engine::current().frame_count());
    }
    // Gives the first match only, or -1 when there is none. With entries {"pause", "resume",
    // "pause"}, "pause" gives 0 and the second one is not seen, so tests that care about repeats
    // compare the whole vector.
    int index_of(const std::string& what) const {
        for (size_t i = 0; i < entries.size(); ++i)
            if (entries[i] == what) return static_cast<int>(i);
        return -1;
    }
    bool has(const std::string& what) const { return index_of(what) >= 0; }
};

// Turns the engine's pause callback into timeline entries. The callback uses the timeline pointer
// without a check, so the fixture sets it in the scene's builder, right after adding the
// component.
class PauseListener : public wp::Component {
public:
    Timeline* timeline = nullptr;
    // Empty unless a test sets it, and then called at each late_update. A lambda that captures a
    // test's locals by reference must be cleared before those locals go out of scope.
    std::function<void()> at_late_update;
    void on_application_pause(bool paused) override { timeline->add(paused ? "pause" : "resume"); }
    void late_update() override {
        if (at_late_update) at_late_update();
    }
};

// Default behaviour except that starting takes no time, which lets start() find the service
// initialised after its 0.1 s run.
wp::AdNetworkBehaviour Fast() {
    wp::AdNetworkBehaviour b;
    b.init_latency = 0;
    return b;
}

// Holds one engine, a scene with a single listening component and the timeline that both the
// component and the ad subscriptions write to. Services are locals of each test body, so they are
// destroyed before the fixture's engine.
class AdServices : public ::testing::Test {
protected:
    AdServices() {
        engine.add_scene("Phone", [this](wp::Scene& scene) {
            app = scene.create_object("App")->add_component<PauseListener>();
            // Points at the fixture's member, not at its contents. Assigning Timeline{} later
            // empties the same object, so this pointer stays valid through each reset.
            app->timeline = &timeline;
        });
        engine.load_scene("Phone");
        engine.run_frame(kFrame);
    }

    // Subscribes the timeline to every notification of `format` on `service`.
    void listen(wp::AdService& service, wp::AdFormat format) {
        wp::AdEvents& e = service.events(format);
        // An owned string, captured by value, so each handler keeps its own copy of the name after
        // this function returns.
        const std::string f(wp::ad_format_name(format));
        e.loaded.add(this, [this, f](const wp::AdInfo&) { timeline.add(f + " loaded"); });
        // Failures carry their code in the entry: a rewarded load refused with NoFill_7 is
        // recorded as "rewarded load_failed NoFill_7".
        e.load_failed.add(this, [this, f](const wp::AdInfo&, const wp::AdError& error) {
            timeline.add(f + " load_failed " + error.code);
        });
        e.displayed.add(this, [this, f](const wp::AdInfo&) { timeline.add(f + " displayed"); });
        e.display_failed.add(this, [this, f](const wp::AdInfo&, const wp::AdError& error) {
            timeline.add(f + " display_failed " + error.code);
        });
        // Handlers reach the timeline through `this`, so they go on recording after a test
        // replaces it with a fresh one and need no new subscription.
        e.clicked.add(this, [this, f](const wp::AdInfo&) { timeline.add(f + " clicked"); });
        e.hidden.add(this, [this, f](const wp::AdInfo&) { timeline.add(f + " hidden"); });
        e.reward_earned.add(this, [this, f](const wp::AdInfo&, const wp::AdReward&) {
            timeline.add(f + " reward");
        });
    }

    void run(double seconds) {
        // Rounded, not cut off: a quotient of 5.9999 must give 6 frames, where a plain cast would
        // give 5 and end the run a frame early. A time under half a frame runs no frames at all.
        const int frames = static_cast<int>(std::lround(seconds / kFrame));
        for (int i = 0; i < frames; ++i) engine.run_frame(kFrame);
    }

    // Initialises the service and runs until it says so.
    void start(wp::AdService& service) {
        service.initialize("key", [this](const wp::AdConfiguration& c) {
            timeline.add("initialized " + c.country_code);
        });
        // The service must finish starting within this 0.1 s, so a behaviour with a longer
        // init_latency cannot go through this helper.
        run(0.1);
        // A failed ASSERT leaves only this helper. The calling test carries on, with the timeline
        // not yet cleared.
        ASSERT_TRUE(service.is_initialized());
        // Drops the "initialized" entry, so tests can compare the whole list of entries with just
        // what they caused themselves.
        timeline = Timeline{};
    }

    // Declared before the timeline and the app pointer, so it is built first and destroyed last of
    // the three.
    wp::Engine engine;
    Timeline timeline;
    PauseListener* app = nullptr;
};

// A load before initialize() fails; one asked for while the service starts waits for it.
TEST_F(AdServices, InitialisationReportsTheCountryAndLoadsWaitForIt) {
    wp::AdNetworkBehaviour b;
    b.country_code = "DE";
    b.init_latency = 1.0;
    wp::MediationService mediation(engine, b, 1);
    listen(mediation, wp::AdFormat::Interstitial);
    // A unit of its own, so that this failure cannot be mistaken for the state of "inter", which
    // is checked at the end.
    mediation.load(wp::AdFormat::Interstitial, "early");
    run(0.1);
    EXPECT_TRUE(timeline.has("interstitial load_failed NOT_INITIALIZED"));
    mediation.initialize("key", [this](const wp::AdConfiguration& c) {
        timeline.add("initialized " + c.country_code);
    });
    mediation.load(wp::AdFormat::Interstitial, "inter");
    // 0.9 s after initialize() is still inside the 1.0 s start, so neither the start nor the
    // waiting load may have been reported.
    run(0.9);
    EXPECT_FALSE(timeline.has("initialized DE"));
    EXPECT_FALSE(timeline.has("interstitial loaded"));
    // Now 1.7 s after initialize(): 1.0 s for the start and then the default load latency of 0.5 s
    // make 1.5 s. The load's time is counted after the start, not alongside it.
    run(0.8);
    EXPECT_TRUE(timeline.has("initialized DE"));
    EXPECT_EQ(mediation.configuration().country_code, "DE");
    EXPECT_EQ(mediation.state("inter"), wp::AdUnitState::Ready);
}

TEST_F(AdServices, LoadCompletesAfterItsLatencyOnTheMainThreadInALaterFrame) {
    wp::AdNetworkBehaviour b = Fast();
    b.format(wp::AdFormat::Interstitial).load_latency = 2.0;
    wp::MediationService mediation(engine, b, 1);
    start(mediation);
    listen(mediation, wp::AdFormat::Interstitial);

    // The first frame whose late_update sees the ad ready: the worker has loaded it there,
    // and the game must not hear of it before the next frame's drain.
    uint64_t ready_in_frame = 0;
    app->at_late_update = [&] {
        // Zero means "not seen yet". Without that test, each later frame would overwrite the first
        // one in which the ad was ready.
        if (ready_in_frame == 0 && mediation.is_ready("inter"))
            ready_in_frame = engine.frame_count();
    };
    const double asked_at = engine.real_time();
    mediation.load(wp::AdFormat::Interstitial, "inter");
    EXPECT_EQ(mediation.state("inter"), wp::AdUnitState::None);  // nothing happens in the call
    // 1.9 s stops just short of the 2.0 s latency, and the 0.2 s below goes just past it, so the
    // load is caught on both sides of its due time.
    run(1.9);
    EXPECT_FALSE(timeline.has("interstitial loaded"));
    EXPECT_EQ(mediation.state("inter"), wp::AdUnitState::Loading);
    run(0.2);
    ASSERT_TRUE(timeline.has("interstitial loaded"));
    EXPECT_FALSE(timeline.off_main_thread);
    EXPECT_TRUE(mediation.is_ready("inter"));
    EXPECT_GE(engine.real_time() - asked_at, 2.0);
    // Zero here would mean that the hook never saw the ad ready, and the next comparison would
    // then be made against frame 1.
    ASSERT_NE(ready_in_frame, 0u);
    // Entry 0 is the load, because start() cleared the timeline and nothing else was asked for. If
    // late_update saw the ad in frame N, the notification belongs to frame N + 1.
    EXPECT_EQ(timeline.frames[0], ready_in_frame + 1);
    // The hook holds references to ready_in_frame and mediation, which end with this test body,
    // while the component lives on in the fixture.
    app->at_late_update = nullptr;
}

TEST_F(AdServices, NoFillFailsWithTheCodeOfTheBehaviourFile) {
    TempFolder folder;
    // The unnamed stream is destroyed at the end of the statement, which writes out and closes the
    // file before it is read below.
    std::ofstream(folder.file("ads.json"))
        << R"({"mediation": {"rewarded": {"fill_rate": 0, "error_code": "NoFill_7", "load_latency": 0.25}}})";
    const wp::AdBehaviourResult read = wp::read_ad_behaviour_file(folder.file("ads.json"), true);
    ASSERT_EQ(read.error, "");
    wp::AdNetworkBehaviour b = read.behaviour.mediation;
    // The JSON leaves the start time at its default, and start() needs it short.
    b.init_latency = 0;
    wp::MediationService mediation(engine, b, 1);
    start(mediation);
    listen(mediation, wp::AdFormat::Rewarded);
    for (int attempt = 0; attempt < 5; ++attempt) {
        mediation.load(wp::AdFormat::Rewarded, "rv");
        // Longer than the 0.25 s latency, so each attempt has failed before the next load is asked
        // for.
        run(0.3);
    }
    // Comparing the whole list proves exactly one failure per attempt, with no load slipping
    // through and no failure reported twice.
    EXPECT_EQ(timeline.entries, std::vector<std::string>(5, "rewarded load_failed NoFill_7"));
    EXPECT_EQ(mediation.state("rv"), wp::AdUnitState::Failed);
}

TEST_F(AdServices, FillRateDrawsAreReproducibleFromTheSeed) {
    // Each call builds a new service from the seed and destroys it on return, so no draw carries
    // over from one sequence to the next.
    auto outcomes = [this](uint64_t seed) {
        wp::AdNetworkBehaviour b = Fast();
        b.format(wp::AdFormat::Interstitial).fill_rate = 0.5;
        b.format(wp::AdFormat::Interstitial).load_latency = 0;
        wp::DirectAdNetwork direct(engine, b, seed);
        start(direct);
        listen(direct, wp::AdFormat::Interstitial);
        std::string out;
        for (int i = 0; i < 32; ++i) {
            // Appended rather than `"u" + std::to_string(i)`: GCC 12 at -O3 reports a false
            // -Wrestrict for a literal plus a temporary string.
            const std::string unit = std::string("u").append(std::to_string(i));
            // A new unit each time, so each character of the result comes from one load and not
            // from an ad left by an earlier round.
            direct.load(wp::AdFormat::Interstitial, unit);
            // Two whole frames are enough because the load latency is set to zero above.
            run(kFrame * 2);
            out += direct.is_ready(unit) ? '1' : '0';
        }
        return out;
    };
    const std::string first = outcomes(7);
    EXPECT_EQ(outcomes(7), first);
    // At a fill rate of 0.5 both results must appear among the 32. Otherwise two equal strings
    // would prove nothing, since a service that always filled would also repeat itself.
    EXPECT_NE(first.find('1'), std::string::npos);
    EXPECT_NE(first.find('0'), std::string::npos);
}

TEST_F(AdServices, ShowWithNothingReadyFailsToDisplay) {
    wp::MediationService mediation(engine, Fast(), 1);
    start(mediation);
    listen(mediation, wp::AdFormat::AppOpen);
    mediation.show(wp::AdFormat::AppOpen, "never-loaded");
    run(0.1);
    EXPECT_EQ(timeline.entries, std::vector<std::string>{"app_open display_failed AD_NOT_READY"});
    // A show that fails covers nothing, so the app must not be paused for it.
    EXPECT_FALSE(timeline.has("pause"));
}

TEST_F(AdServices, ShownInterstitialPausesTheAppAndClosesItselfAfterItsTimeEvenWhilePlayIsPaused) {
    wp::AdNetworkBehaviour b = Fast();
    b.format(wp::AdFormat::Interstitial).show_seconds = 3.0;
    wp::MediationService mediation(engine, b, 1);
    start(mediation);
    listen(mediation, wp::AdFormat::Interstitial);
    mediation.load(wp::AdFormat::Interstitial, "inter");
    run(0.6);
    engine.set_time_scale(0);  // the game pauses itself under the ad; real time goes on
    mediation.show(wp::AdFormat::Interstitial, "inter");
    run(0.1);
    ASSERT_EQ(mediation.showing().size(), 1u);
    EXPECT_EQ(mediation.showing()[0].info.format, wp::AdFormat::Interstitial);
    EXPECT_EQ(mediation.showing()[0].place, wp::ScreenPlace::FullScreen);
    // 0.1 s of the 3.0 s have gone at most, and the count starts a little after the call, so the
    // value lies slightly above 2.9.
    EXPECT_NEAR(mediation.showing()[0].seconds_left, 2.93, 0.05);
    EXPECT_FALSE(mediation.is_ready("inter"));
    // The runs since show() now add up to 2.95 s, just under the showing time. The next 0.1 s
    // takes them to 3.05 s, past it.
    run(2.85);
    EXPECT_FALSE(timeline.has("interstitial hidden"));
    run(0.1);
    // The order matters too: the ad is displayed before the app pauses, and hidden before it
    // resumes. The resume arrives although the time scale is still zero.
    EXPECT_EQ(timeline.entries,
              (std::vector<std::string>{"interstitial loaded", "interstitial displayed", "pause",
                                        "interstitial hidden", "resume"}));
    EXPECT_TRUE(mediation.showing().empty());
    EXPECT_FALSE(timeline.off_main_thread);
}

TEST_F(AdServices, RewardedEarnsOnlyWhenItStandsItsFullTime) {
    wp::AdNetworkBehaviour b = Fast();
    b.format(wp::AdFormat::Rewarded).show_seconds = 2.0;
    wp::DirectAdNetwork direct(engine, b, 1);
    start(direct);
    listen(direct, wp::AdFormat::Rewarded);

    direct.load(wp::AdFormat::Rewarded, "rv");
    run(0.6);
    direct.show(wp::AdFormat::Rewarded, "rv");
    run(1.0);
    // Closed after about 1.0 s of its 2.0 s.
    direct.close("rv");  // the player's close button, a second early
    run(0.1);
    EXPECT_TRUE(timeline.has("rewarded hidden"));
    EXPECT_TRUE(timeline.has("resume"));
    run(2.0);  // the stale close timer must not earn anything either
    EXPECT_FALSE(timeline.has("rewarded reward"));

    // A clean list lets the full showing be compared entry by entry, with the reward coming before
    // the ad is hidden.
    timeline = Timeline{};
    direct.load(wp::AdFormat::Rewarded, "rv");
    run(0.6);
    direct.show(wp::AdFormat::Rewarded, "rv");
    run(2.1);
    EXPECT_EQ(timeline.entries,
              (std::vector<std::string>{"rewarded loaded", "rewarded displayed", "pause",
                                        "rewarded reward", "rewarded hidden", "resume"}));
}

TEST_F(AdServices, ASecondFullScreenShowWhileOneIsOnScreenFails) {
    wp::MediationService mediation(engine, Fast(), 1);
    start(mediation);
    listen(mediation, wp::AdFormat::Interstitial);
    listen(mediation, wp::AdFormat::AppOpen);
    mediation.load(wp::AdFormat::Interstitial, "inter");
    mediation.load(wp::AdFormat::AppOpen, "open");
    run(0.6);
    mediation.show(wp::AdFormat::Interstitial, "inter");
    // Asked for in the same frame as the first show, with no frame run between them, so the
    // service has to refuse it by the order of the calls.
    mediation.show(wp::AdFormat::AppOpen, "open");
    run(0.1);
    EXPECT_TRUE(timeline.has("app_open display_failed AD_ALREADY_SHOWING"));
    // A refused show does not use up the ad, so the game can show it later without another load.
    EXPECT_TRUE(mediation.is_ready("open"));
    ASSERT_EQ(mediation.showing().size(), 1u);
    EXPECT_EQ(mediation.showing()[0].info.ad_unit_id, "inter");
}

// Each service keeps one full-screen ad, but the two services know nothing of each other:
// the game must stay paused until the last of their ads has closed.
TEST_F(AdServices, TheGameResumesOnlyWhenNoServicesFullScreenAdIsUp) {
    wp::AdNetworkBehaviour b = Fast();
    b.format(wp::AdFormat::Interstitial).show_seconds = 2.0;
    b.format(wp::AdFormat::AppOpen).show_seconds = 4.0;
    wp::MediationService mediation(engine, b, 1);
    wp::DirectAdNetwork direct(engine, b, 2);
    start(mediation);
    start(direct);
    listen(mediation, wp::AdFormat::Interstitial);
    listen(direct, wp::AdFormat::AppOpen);
    mediation.load(wp::AdFormat::Interstitial, "inter");
    direct.load(wp::AdFormat::AppOpen, "open");
    run(0.6);
    timeline = Timeline{};
    mediation.show(wp::AdFormat::Interstitial, "inter");
    run(1.0);
    direct.show(wp::AdFormat::AppOpen, "open");
    // Counting from the first show, the interstitial runs from 0 to 2.0 s and the app-open ad from
    // 1.0 to 5.0 s. The clock now stands at 2.5 s, with only the second ad up.
    run(1.5);  // the interstitial closed under the app-open ad
    EXPECT_TRUE(timeline.has("interstitial hidden"));
    const double frozen = engine.game_time();
    // Up to 4.5 s, still half a second before the second ad is due to close.
    run(2.0);
    EXPECT_FALSE(timeline.has("resume"));
    EXPECT_EQ(engine.game_time(), frozen) << "game time ran under the second ad";
    run(1.0);  // the app-open ad closed too
    // Two overlapping ads give one pause and one resume. A second "pause" at the app-open ad would
    // be a failure here.
    EXPECT_EQ(timeline.entries,
              (std::vector<std::string>{"interstitial displayed", "pause", "app_open displayed",
                                        "interstitial hidden", "app_open hidden", "resume"}));
    EXPECT_GT(engine.game_time(), frozen);
}

// A phone stops its apps' ad SDKs with the app: in the background an ad on screen neither
// counts down nor closes, and coming back to the front while it stands does not resume
// the game.
TEST_F(AdServices, InTheBackgroundAnAdStandsStillAndTheGameStaysPausedUntilItCloses) {
    wp::AdNetworkBehaviour b = Fast();
    b.format(wp::AdFormat::Interstitial).show_seconds = 2.0;
    wp::MediationService mediation(engine, b, 1);
    start(mediation);
    listen(mediation, wp::AdFormat::Interstitial);
    mediation.load(wp::AdFormat::Interstitial, "inter");
    run(0.6);
    timeline = Timeline{};
    mediation.show(wp::AdFormat::Interstitial, "inter");
    run(1.0);
    engine.set_application_paused(true);
    // More than twice the whole showing time, so an ad that counted down in the background would
    // surely have closed.
    run(5.0);
    EXPECT_FALSE(timeline.has("interstitial hidden"));
    ASSERT_EQ(mediation.showing().size(), 1u);
    // The 1.0 s shown before the app went to the background is spent, and the other 1.0 s is
    // untouched.
    EXPECT_NEAR(mediation.showing()[0].seconds_left, 1.0, 0.05);
    engine.set_application_paused(false);
    run(0.5);
    EXPECT_FALSE(timeline.has("resume")) << "the ad still covers the game";
    // 1.1 s in front since coming back, just past the 1.0 s that was left.
    run(0.6);
    // Sending the app to the background under an ad adds no second "pause", and bringing it back
    // adds no early "resume".
    EXPECT_EQ(timeline.entries, (std::vector<std::string>{"interstitial displayed", "pause",
                                                          "interstitial hidden", "resume"}));
}

// The game asks for the next ad as soon as one is displayed: it loads behind the one on
// screen and is ready once that one has closed.
TEST_F(AdServices, TheNextAdLoadsBehindTheOneOnScreen) {
    wp::MediationService mediation(engine, Fast(), 1);
    start(mediation);
    listen(mediation, wp::AdFormat::Interstitial);
    mediation.load(wp::AdFormat::Interstitial, "inter");
    run(0.6);
    mediation.show(wp::AdFormat::Interstitial, "inter");
    // The same unit, asked for in the same frame as its show. The new load must not disturb the ad
    // that is going up.
    mediation.load(wp::AdFormat::Interstitial, "inter");
    run(1.0);
    EXPECT_EQ(timeline.entries,
              (std::vector<std::string>{"interstitial loaded", "interstitial displayed", "pause",
                                        "interstitial loaded"}));
    // The second ad has been reported loaded, yet the unit counts as showing until the first one
    // closes, so a game that polls is_ready() sees false in the meantime.
    EXPECT_FALSE(mediation.is_ready("inter"));
    EXPECT_EQ(mediation.state("inter"), wp::AdUnitState::Showing);
    run(4.1);
    EXPECT_TRUE(timeline.has("resume"));
    EXPECT_TRUE(mediation.is_ready("inter"));
    // Both loads share one entry for the unit, and the ad waiting behind takes it to Ready.
    ASSERT_EQ(mediation.units().size(), 1u);
    EXPECT_EQ(mediation.units()[0].state, wp::AdUnitState::Ready);
}

TEST_F(AdServices, RevenueIsDecimalForMediationAndMicrosWithCurrencyForDirect) {
    wp::AdNetworkBehaviour b = Fast();
    // Direct reports millionths: 0.0025 becomes 2500 and 0.0011 becomes 1100, while mediation
    // hands over the decimal as it stands.
    b.format(wp::AdFormat::Interstitial).revenue = 0.0025;
    b.format(wp::AdFormat::MediumRectangle).revenue = 0.0011;
    wp::MediationService mediation(engine, b, 1);
    wp::DirectAdNetwork direct(engine, b, 2);
    start(mediation);
    start(direct);
    std::vector<double> decimal;
    std::vector<std::string> micros;
    mediation.revenue_paid(wp::AdFormat::Interstitial)
        .add(this, [&](const wp::AdInfo& info, double usd) {
            EXPECT_EQ(info.network, "mediation");
            EXPECT_EQ(info.ad_unit_id, "inter");
            decimal.push_back(usd);
        });
    for (const wp::AdFormat f : {wp::AdFormat::Interstitial, wp::AdFormat::MediumRectangle})
        direct.paid(f).add(this, [&](const wp::AdInfo& info, const wp::AdValue& v) {
            micros.push_back(std::string(wp::ad_format_name(info.format)) + " " +
                             std::to_string(v.value_micros) + " " + v.currency_code);
        });

    mediation.load(wp::AdFormat::Interstitial, "inter");
    direct.load(wp::AdFormat::Interstitial, "inter");
    direct.load(wp::AdFormat::MediumRectangle, "big");  // a direct view shows once loaded
    run(0.6);
    mediation.show(wp::AdFormat::Interstitial, "inter");
    run(5.1);
    direct.show(wp::AdFormat::Interstitial, "inter");
    run(0.1);
    EXPECT_EQ(decimal, std::vector<double>{0.0025});
    // The rectangle is paid first because it goes up on loading, long before the direct
    // interstitial is shown.
    EXPECT_EQ(micros,
              (std::vector<std::string>{"medium_rectangle 1100 USD", "interstitial 2500 USD"}));
}

TEST_F(AdServices, BannersAreViewsShownAndHiddenAtTheirCorners) {
    wp::MediationService mediation(engine, Fast(), 1);
    wp::DirectAdNetwork direct(engine, Fast(), 2);
    start(mediation);
    start(direct);
    listen(mediation, wp::AdFormat::TopBanner);
    listen(mediation, wp::AdFormat::MediumRectangle);

    // The mediation banner loads hidden; a show before its ad arrives shows it on arrival.
    mediation.load(wp::AdFormat::TopBanner, "banner");
    run(0.6);
    EXPECT_TRUE(mediation.showing().empty());
    // Shown before it is even asked to load: the wish is remembered, and the view appears when its
    // ad arrives.
    mediation.show(wp::AdFormat::MediumRectangle, "mrec");
    mediation.load(wp::AdFormat::MediumRectangle, "mrec");
    mediation.show(wp::AdFormat::TopBanner, "banner");
    run(0.6);
    ASSERT_EQ(mediation.showing().size(), 2u);
    // The checks by index rely on showing() listing "banner" before "mrec".
    EXPECT_EQ(mediation.showing()[0].info.ad_unit_id, "banner");
    EXPECT_EQ(mediation.showing()[0].place, wp::ScreenPlace::TopRight);
    EXPECT_EQ(mediation.showing()[1].place, wp::ScreenPlace::BottomLeft);
    EXPECT_FALSE(timeline.has("pause"));  // banners leave the app in the foreground

    mediation.click("mrec");
    mediation.hide("banner");
    run(0.1);
    EXPECT_TRUE(timeline.has("medium_rectangle clicked"));
    ASSERT_EQ(mediation.showing().size(), 1u);
    EXPECT_EQ(mediation.showing()[0].info.ad_unit_id, "mrec");

    // A direct view hidden before its ad arrives stays hidden.
    direct.load(wp::AdFormat::AdaptiveBanner, "adaptive");
    direct.hide("adaptive");
    run(0.6);
    EXPECT_TRUE(direct.showing().empty());
    // Hiding keeps the view off the screen but does not cancel its load, so the ad is there for a
    // later show.
    EXPECT_TRUE(direct.is_ready("adaptive"));
}

TEST_F(AdServices, RunServicesReadTheDataFoldersFile) {
    TempFolder folder;
    std::ofstream(folder.file("ads.json")) << R"({"direct": {"country_code": "BR"}})";
    // Declared after the folder, so it is destroyed first and the old path is back before the
    // temporary folder goes.
    const DataFolderFor data(folder.path());
    // No callback is given, so the test reads the result from configuration() instead.
    wp::DirectAdNetwork::current().initialize("app", nullptr);
    // The file sets only the country, so the default start time applies and has to fit within this
    // run.
    run(0.6);
    EXPECT_EQ(wp::DirectAdNetwork::current().configuration().country_code, "BR");
    EXPECT_EQ(wp::MediationService::current().network_name(), "mediation");
}

TEST_F(AdServices, TheDebuggingScreenOpensOnceWithOneLineAndHides) {
    wp::LogCapture log;
    wp::MediationService& mediation = wp::MediationService::current();
    EXPECT_FALSE(mediation.debugger_visible());
    mediation.show_debugger();
    mediation.show_debugger();  // already up: no second line
    EXPECT_TRUE(mediation.debugger_visible());
    EXPECT_FALSE(wp::DirectAdNetwork::current().debugger_visible());
    mediation.hide_debugger();
    EXPECT_FALSE(mediation.debugger_visible());
    mediation.show_debugger();  // opened again: its line again
    EXPECT_EQ(log.count("mediation ad service: debugging screen opened"), 2);
    // Three calls to open and one to hide leave two lines in all, so neither the repeated open nor
    // the hiding logs anything.
    EXPECT_EQ(log.lines().size(), 2U);
}

// The behaviour file ------------------------------------------------------------------------

TEST(AdBehaviourFile, AcceptsAPartialFileAndKeepsTheRestDefault) {
    const wp::AdBehaviourResult r = wp::parse_ad_behaviour(
        R"({"direct": {"interstitial": {"fill_rate": 0.25, "revenue": 0.5}},
            "mediation": {"country_code": "IN", "init_latency": 0}})");
    ASSERT_EQ(r.error, "");
    EXPECT_EQ(r.behaviour.direct.format(wp::AdFormat::Interstitial).fill_rate, 0.25);
    EXPECT_EQ(r.behaviour.direct.format(wp::AdFormat::Interstitial).revenue, 0.5);
    // A field left out beside ones that were given keeps its default, and so does a format that
    // the file does not name, checked next.
    EXPECT_EQ(r.behaviour.direct.format(wp::AdFormat::Interstitial).load_latency, 0.5);
    EXPECT_EQ(r.behaviour.direct.format(wp::AdFormat::Rewarded).fill_rate, 1.0);
    EXPECT_EQ(r.behaviour.mediation.country_code, "IN");
    EXPECT_EQ(r.behaviour.mediation.init_latency, 0.0);
}

TEST(AdBehaviourFile, RefusesABadFileWholeWithOneLine) {
    // Well-formed JSON whose error code alone is as long as the size limit, so the text around it
    // takes the file over and the syntax is not to blame.
    const std::string oversized = R"({"direct": {"interstitial": {"error_code": ")" +
                                  std::string(wp::kMaxAdBehaviourFileBytes, 'A') + R"("}}})";
    // The label only names the case in a failure message. The text is what gets written to the
    // file.
    const struct {
        const char* what;
        std::string text;
    } cases[] = {
        {"not JSON", "{\"mediation\": "},
        {"not an object", "[1, 2]"},
        {"unknown network", R"({"other": {}})"},
        {"unknown format", R"({"direct": {"video": {}}})"},
        {"unknown field", R"({"direct": {"rewarded": {"fill": 1}}})"},
        {"fill rate as text", R"({"direct": {"rewarded": {"fill_rate": "1"}}})"},
        {"fill rate as boolean", R"({"direct": {"rewarded": {"fill_rate": true}}})"},
        {"fill rate above 1", R"({"direct": {"rewarded": {"fill_rate": 1.5}}})"},
        {"negative latency", R"({"mediation": {"top_banner": {"load_latency": -1}}})"},
        {"show time past 600 s", R"({"mediation": {"app_open": {"show_seconds": 601}}})"},
        {"huge revenue", R"({"mediation": {"rewarded": {"revenue": 1e300}}})"},
        {"negative revenue", R"({"mediation": {"rewarded": {"revenue": -0.1}}})"},
        {"error code with spaces", R"({"mediation": {"rewarded": {"error_code": "no fill"}}})"},
        {"empty error code", R"({"mediation": {"rewarded": {"error_code": ""}}})"},
        {"country code lower case", R"({"mediation": {"country_code": "us"}})"},
        {"country code as number", R"({"mediation": {"country_code": 1}})"},
        {"format not an object", R"({"mediation": {"rewarded": 1}})"},
        {"oversized", oversized},
    };
    TempFolder folder;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The same file is overwritten for each case, and the stream closes at the end of the
        // statement, before the file is loaded.
        std::ofstream(folder.file("ads.json"), std::ios::trunc) << c.text;
        wp::set_ads_file(folder.file("ads.json"));
        // A new capture for each case, so the counts below start from zero and cover one load
        // only.
        wp::LogCapture log;
        const wp::AdBehaviour b = wp::load_ad_behaviour();
        EXPECT_EQ(log.error_count(), 1);
        EXPECT_EQ(log.lines().size(), 1u);
        // Defaults are expected in both networks, whichever of them the case names.
        EXPECT_EQ(b.direct.format(wp::AdFormat::Rewarded).fill_rate, 1.0);
        EXPECT_EQ(b.mediation.format(wp::AdFormat::Rewarded).revenue,
                  wp::AdNetworkBehaviour{}.format(wp::AdFormat::Rewarded).revenue);
        EXPECT_EQ(b.mediation.country_code, "US");
    }
    // The setting outlives the test, so it is put back before a later one that expects no file to
    // be named.
    wp::set_ads_file("");
}

TEST(AdBehaviourFile, AMissingFileIsAnErrorOnlyWhenNamed) {
    TempFolder folder;
    // Points at an empty folder, so an ads.json in the usual data folder cannot be picked up by
    // the first load.
    const DataFolderFor data(folder.path());
    {
        wp::LogCapture log;
        wp::load_ad_behaviour();
        // With no file named, having none is the normal case and must stay silent.
        EXPECT_EQ(log.lines().size(), 0u);
    }
    wp::set_ads_file(folder.file("missing.json"));
    {
        // A capture in its own block, so the lines counted here come from the second load alone.
        wp::LogCapture log;
        wp::load_ad_behaviour();
        EXPECT_TRUE(log.has_error_containing("missing.json"));
        EXPECT_EQ(log.lines().size(), 1u);
    }
    wp::set_ads_file("");
}

}  // namespace
