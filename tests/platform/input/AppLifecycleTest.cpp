// The app's background state from a window's and an OS's events, and the engine's pause
// while the app is behind or covered: what components hear and when game time stands still.
#include "platform/input/app_lifecycle.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/scene.h"
#include "platform/input/input_journal.h"
#include "platform/input/player_input.h"
#include "platform/store/debug_log.h"
#include "support/Frame.h"

namespace {

class PauseLog : public wp::Component {
public:
    std::vector<bool>* heard = nullptr;
    void on_application_pause(bool paused) override { heard->push_back(paused); }
};

class Lifecycle : public ::testing::Test {
protected:
    Lifecycle() {
        engine.add_scene("App", [this](wp::Scene& scene) {
            scene.create_object("Listener")->add_component<PauseLog>()->heard = &heard;
        });
        engine.load_scene("App");
        engine.run_frame(kFrame);
    }
    void Frame() { engine.run_frame(kFrame); }

    wp::LogCapture log;
    wp::Engine engine;
    std::vector<bool> heard;
};

TEST(AppLifecycle, EachSignalPutsTheAppBehindOrInFrontAsAPhoneWould) {
    using S = wp::AppLifecycle::Signal;
    struct Row {
        const char* name;
        std::vector<std::pair<S, double>> events;  // signal, wall-clock second
        double poll_at;
        bool background;
    };
    const std::vector<Row> rows = {
        {"minimised", {{S::Minimised, 1}}, 1, true},
        {"minimised, restored", {{S::Minimised, 1}, {S::Restored, 5}}, 5, false},
        {"hidden", {{S::Hidden, 1}}, 1, true},
        {"hidden, shown", {{S::Hidden, 1}, {S::Shown, 2}}, 2, false},
        {"the OS", {{S::AppBackground, 1}}, 1, true},
        {"the OS, back", {{S::AppBackground, 1}, {S::AppForeground, 9}}, 9, false},
        {"a glance away", {{S::FocusLost, 1}}, 2.9, false},
        {"a glance away and back", {{S::FocusLost, 1}, {S::FocusGained, 2.5}}, 9, false},
        {"away for good", {{S::FocusLost, 1}}, 3.0, true},
        {"away, then back", {{S::FocusLost, 1}, {S::FocusGained, 8}}, 8, false},
        {"focus lost twice counts from the first",
         {{S::FocusLost, 1}, {S::FocusLost, 2.5}},
         3,
         true},
        {"restored without the focus",
         {{S::FocusLost, 1}, {S::Minimised, 1}, {S::Restored, 9}},
         9,
         false},
        {"minimised and hidden, shown only",
         {{S::Minimised, 1}, {S::Hidden, 1}, {S::Shown, 2}},
         2,
         true},
        {"the OS holds it behind a restored window",
         {{S::AppBackground, 1}, {S::Minimised, 1}, {S::Restored, 2}},
         2,
         true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        wp::Engine fresh;
        wp::AppLifecycle lifecycle(fresh);
        for (const auto& [signal, at] : row.events) lifecycle.on(signal, at);
        lifecycle.poll(row.poll_at);
        EXPECT_EQ(lifecycle.in_background(), row.background);
        EXPECT_EQ(fresh.application_in_background(), row.background);
    }
}

// Minimising pauses play (game time stands still, components hear the pause once) and
// restoring resumes it, with one line each way.
TEST_F(Lifecycle, MinimisingPausesTheGameAndRestoringResumesIt) {
    wp::AppLifecycle lifecycle(engine);
    lifecycle.on(wp::AppLifecycle::Signal::Minimised, 10);
    lifecycle.on(wp::AppLifecycle::Signal::FocusLost, 10);
    Frame();
    const double frozen = engine.game_time();
    for (int i = 0; i < 60; ++i) Frame();
    lifecycle.poll(20);
    EXPECT_EQ(engine.game_time(), frozen);
    EXPECT_TRUE(engine.application_paused());
    lifecycle.on(wp::AppLifecycle::Signal::Restored, 30);
    lifecycle.on(wp::AppLifecycle::Signal::FocusGained, 30);
    Frame();
    Frame();
    EXPECT_GT(engine.game_time(), frozen);
    EXPECT_EQ(heard, (std::vector<bool>{true, false}));
    EXPECT_TRUE(log.contains("app: in the background (the window was minimised); the game pauses"));
    EXPECT_TRUE(log.contains("app: back in front"));
}

// The app is paused while it is behind or covered by anything: the components hear the
// first cause's start and the last one's end, and nothing between.
TEST_F(Lifecycle, ThePauseLastsWhileAnyCauseHoldsIt) {
    engine.set_application_covered("mediation", true);
    engine.set_application_covered("direct", true);
    Frame();
    engine.set_application_covered("mediation", false);
    engine.set_application_paused(true);
    engine.set_application_covered("direct", false);
    Frame();
    EXPECT_TRUE(engine.application_paused());
    engine.set_application_paused(true);  // again: no news
    engine.set_application_covered("direct", false);  // not up: no news
    Frame();
    engine.set_application_paused(false);
    Frame();
    EXPECT_FALSE(engine.application_paused());
    EXPECT_EQ(heard, (std::vector<bool>{true, false}));

    // A pause and a resume in one frame are both heard, in order.
    engine.set_application_paused(true);
    engine.set_application_paused(false);
    Frame();
    EXPECT_EQ(heard, (std::vector<bool>{true, false, true, false}));
}

// A recorded run's minimise is one journal event, and its replay puts the app behind at
// the same point.
TEST_F(Lifecycle, TheBackgroundIsJournalledAndReplays) {
    struct Collector : wp::InputJournal {
        std::vector<wp::JournalEvent> events;
        void report(wp::JournalEvent event) override { events.push_back(event); }
    } journal;
    wp::set_input_journal(&journal);
    wp::AppLifecycle lifecycle(engine);
    lifecycle.on(wp::AppLifecycle::Signal::Hidden, 1);
    lifecycle.on(wp::AppLifecycle::Signal::Shown, 2);
    wp::set_input_journal(nullptr);
    ASSERT_EQ(journal.events.size(), 2u);
    EXPECT_EQ(journal.events[0].kind, wp::JournalEvent::Kind::Background);
    EXPECT_TRUE(journal.events[0].right);
    EXPECT_FALSE(journal.events[1].right);

    Frame();
    heard.clear();

    wp::PlayerInput input;
    wp::replay_input(journal.events[0], input, engine);
    EXPECT_TRUE(engine.application_in_background());
    Frame();
    EXPECT_EQ(heard, (std::vector<bool>{true}));
    wp::replay_input(journal.events[1], input, engine);
    EXPECT_FALSE(engine.application_in_background());
}

}  // namespace
