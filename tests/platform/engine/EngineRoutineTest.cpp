// Timed routines and operations scheduled by name: game and real time, nesting with yielded
// values, what stops them (deactivation, destruction, stop calls) and what does not
// (disabling), and contained exceptions.
#include <any>
#include <functional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/component.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/handle.h"
#include "platform/engine/routine.h"
#include "platform/engine/scene.h"
#include "platform/store/debug_log.h"
#include "support/Frame.h"

namespace {

// Routines of the tests live here; the component holds what they observe.
class Runner : public wp::Component {
public:
    uint64_t resumed_frame = 0;
    double resumed_at = -1;
    int ticks = 0;
    std::any child_result;
    bool after_throw = false;

    wp::Routine WaitGame(double seconds) {
        co_await wp::wait_seconds(seconds);
        resumed_frame = wp::Engine::current().frame_count();
        resumed_at = wp::Engine::current().game_time();
    }
    wp::Routine WaitReal(double seconds) {
        co_await wp::wait_real_seconds(seconds);
        resumed_frame = wp::Engine::current().frame_count();
    }
    wp::Routine Tick() {
        for (;;) {
            ++ticks;
            co_await wp::next_frame();
        }
    }
    wp::Routine TickEvery(double seconds) {
        for (;;) {
            co_await wp::wait_seconds(seconds);
            ++ticks;
        }
    }
    wp::Routine Child() {
        co_yield 1;
        ++ticks;
        co_yield std::string("last");
        ++ticks;
    }
    wp::Routine Parent() {
        child_result = co_await Child();
        resumed_frame = wp::Engine::current().frame_count();
    }
    wp::Routine AwaitTick() { co_await Tick(); }
    wp::Routine DeactivateThenAwaitTick() {
        game_object()->set_active(false);
        co_await Tick();
    }
    wp::Routine Throws() {
        co_await wp::next_frame();
        throw std::runtime_error("routine failed");
        after_throw = true;
    }
};

class EngineRoutine : public ::testing::Test {
protected:
    // The object "R" (child of "Root") carries the runner; the first frame has run.
    void SetUp() override {
        engine.add_scene("T", [this](wp::Scene& s) {
            root = s.create_object("Root");
            runner = s.create_object("R", root)->add_component<Runner>();
        });
        engine.load_scene("T");
        engine.run_frame(kFrame);
    }
    void frames(int n, double delta = kFrame) {
        for (int i = 0; i < n; ++i) engine.run_frame(delta);
    }

    wp::LogCapture log;
    wp::Engine engine{1};
    wp::GameObject* root = nullptr;
    Runner* runner = nullptr;
};

struct GameWaitCase {
    double seconds;
    double delta;
    uint64_t frames;  // frames of `delta` until game time reaches the wait
};
void PrintTo(const GameWaitCase& c, std::ostream* os) {
    *os << c.seconds << " s in frames of " << c.delta << " s";
}

class EngineRoutineGameWait : public EngineRoutine,
                              public ::testing::WithParamInterface<GameWaitCase> {};

// Started after frame 1. Game time is a running sum of deltas: 180 sixtieths fall a hair
// short of 3 s, so a wait compared without tolerance would resume one frame late.
TEST_P(EngineRoutineGameWait, ResumesOnTheFrameGameTimeReachesTheWait) {
    const GameWaitCase c = GetParam();
    runner->start_routine(runner->WaitGame(c.seconds));
    const double started = wp::Engine::current().game_time();
    frames(static_cast<int>(c.frames) - 1, c.delta);
    EXPECT_EQ(runner->resumed_frame, 0u);
    frames(1, c.delta);
    EXPECT_EQ(runner->resumed_frame, 1 + c.frames);
    EXPECT_NEAR(runner->resumed_at - started, c.frames * c.delta, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(EngineRoutine, EngineRoutineGameWait,
                         ::testing::Values(GameWaitCase{3.0, kFrame, 180},
                                           GameWaitCase{1.0, 0.1, 10}, GameWaitCase{0.25, 0.1, 3},
                                           // a zero wait still yields to the next frame
                                           GameWaitCase{0.0, kFrame, 1}));

TEST_F(EngineRoutine, TimeScaleZeroFreezesGameWaitsButNotRealWaits) {
    Runner* real = root->add_component<Runner>();
    runner->start_routine(runner->WaitGame(1.0));
    real->start_routine(real->WaitReal(1.0));
    engine.set_time_scale(0);
    frames(120);
    EXPECT_EQ(runner->resumed_frame, 0u);
    EXPECT_EQ(real->resumed_frame, 61u);  // started in frame 1, one real second later

    engine.set_time_scale(1);
    frames(59);
    EXPECT_EQ(runner->resumed_frame, 0u);
    frames(1);
    EXPECT_EQ(runner->resumed_frame, 181u);
}

TEST_F(EngineRoutine, NextFrameResumesOncePerFrameNeverInTheFrameItWaited) {
    runner->start_routine(runner->Tick());
    EXPECT_EQ(runner->ticks, 1);  // ran at once up to its first wait
    frames(5);
    EXPECT_EQ(runner->ticks, 6);
}

TEST_F(EngineRoutine, ParentReadsTheLastValueTheChildYielded) {
    runner->start_routine(runner->Parent());
    EXPECT_EQ(runner->resumed_frame, 0u);
    frames(1);
    EXPECT_EQ(runner->ticks, 1);
    frames(1);
    // The child ends in frame 3 and the parent goes on in the same frame.
    EXPECT_EQ(runner->ticks, 2);
    EXPECT_EQ(runner->resumed_frame, 3u);
    ASSERT_EQ(runner->child_result.type(), typeid(std::string));
    EXPECT_EQ(std::any_cast<std::string>(runner->child_result), "last");
}

TEST_F(EngineRoutine, AwaitingARoutineThatNeverYieldsGivesAnEmptyValue) {
    struct Quick : wp::Component {
        std::any got = 5;
        bool done = false;
        wp::Routine Nothing() { co_return; }
        wp::Routine Outer() {
            got = co_await Nothing();
            done = true;
        }
    };
    Quick* q = root->add_component<Quick>();
    q->start_routine(q->Outer());
    EXPECT_TRUE(q->done);  // the child ended at once, so the parent did not wait
    EXPECT_FALSE(q->got.has_value());
}

struct StopCase {
    const char* name;
    std::function<void(wp::GameObject& root, Runner& runner)> act;
    bool keeps_running;
    int ticks_after;  // after three more frames (destruction waits for the frame's end)
};
void PrintTo(const StopCase& c, std::ostream* os) {
    *os << c.name;
}

class EngineRoutineStop : public EngineRoutine, public ::testing::WithParamInterface<StopCase> {};

TEST_P(EngineRoutineStop, DeactivationStopsRoutinesDisablingDoesNot) {
    const StopCase& c = GetParam();
    const auto keep = runner->shared_from_this();  // readable after destruction too
    wp::RoutineHandle handle = runner->start_routine(runner->Tick());
    frames(2);
    ASSERT_EQ(runner->ticks, 3);
    c.act(*root, *runner);
    frames(3);
    EXPECT_EQ(handle.running(), c.keeps_running);
    EXPECT_EQ(runner->ticks, c.ticks_after);
    // Coming back does not restart a stopped routine.
    root->set_active(true);
    if (wp::GameObject* o = runner->game_object()) o->set_active(true);
    runner->set_enabled(true);
    frames(2);
    EXPECT_EQ(runner->ticks, c.ticks_after + (c.keeps_running ? 2 : 0));
}

INSTANTIATE_TEST_SUITE_P(
    EngineRoutine, EngineRoutineStop,
    ::testing::Values(
        StopCase{"DisableComponent", [](wp::GameObject&, Runner& r) { r.set_enabled(false); }, true,
                 6},
        StopCase{"DeactivateObject",
                 [](wp::GameObject&, Runner& r) { r.game_object()->set_active(false); }, false, 3},
        StopCase{"DeactivateParent", [](wp::GameObject& root, Runner&) { root.set_active(false); },
                 false, 3},
        StopCase{"StopRoutine", [](wp::GameObject&, Runner& r) { r.stop_all_routines(); }, false,
                 3},
        StopCase{"DestroyObject",
                 [](wp::GameObject&, Runner& r) { wp::Engine::current().destroy(r.game_object()); },
                 false, 4}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EngineRoutine, StopRoutineStopsOnlyThatRoutine) {
    wp::RoutineHandle fast = runner->start_routine(runner->Tick());
    wp::RoutineHandle slow = runner->start_routine(runner->TickEvery(0.5));
    runner->stop_routine(fast);
    EXPECT_FALSE(fast.running());
    EXPECT_TRUE(slow.running());
    frames(31);
    EXPECT_EQ(runner->ticks, 2);  // one from fast before it stopped, one from slow
    // A handle of another component's routine is not this component's to stop.
    Runner* other = root->add_component<Runner>();
    other->stop_routine(slow);
    EXPECT_TRUE(slow.running());
}

// The awaited routine is part of its parent: stopping the parent ends it too.
TEST_F(EngineRoutine, StoppingAParentStopsTheRoutineItAwaits) {
    wp::RoutineHandle parent = runner->start_routine(runner->AwaitTick());
    frames(2);
    ASSERT_EQ(runner->ticks, 3);
    runner->stop_routine(parent);
    EXPECT_FALSE(parent.running());
    frames(3);
    EXPECT_EQ(runner->ticks, 3);
}

// A routine that deactivates its own object is stopped; it must not start a child then.
TEST_F(EngineRoutine, AStoppedRoutineStartsNoChild) {
    runner->start_routine(runner->DeactivateThenAwaitTick());
    frames(5);
    EXPECT_EQ(runner->ticks, 0);
}

TEST_F(EngineRoutine, RoutineThatThrowsWritesOneErrorLineAndEnds) {
    wp::RoutineHandle failing = runner->start_routine(runner->Throws());
    wp::RoutineHandle ticking = runner->start_routine(runner->Tick());
    frames(3);
    EXPECT_EQ(log.error_count(), 1);
    EXPECT_TRUE(log.has_error_containing("routine failed"));
    EXPECT_FALSE(failing.running());
    EXPECT_FALSE(runner->after_throw);
    EXPECT_TRUE(ticking.running());
    EXPECT_EQ(runner->ticks, 4);
}

TEST_F(EngineRoutine, StartingARoutineOnAnInactiveObjectLogsAnErrorAndRunsNothing) {
    root->set_active(false);
    wp::RoutineHandle handle = runner->start_routine(runner->Tick());
    EXPECT_EQ(log.error_count(), 1);
    EXPECT_TRUE(log.has_error_containing("'R' is not active"));
    EXPECT_FALSE(handle.running());
    EXPECT_EQ(runner->ticks, 0);
}

// Scheduled operations -------------------------------------------------------------------

class EngineInvoke : public EngineRoutine {};

TEST_F(EngineInvoke, InvokeRunsOnceWhenItsGameTimeComes) {
    std::vector<uint64_t> at;
    runner->invoke("once", 1.0, [&] { at.push_back(wp::Engine::current().frame_count()); });
    EXPECT_TRUE(runner->is_invoking("once"));
    EXPECT_FALSE(runner->is_invoking("other"));
    frames(59);
    EXPECT_TRUE(at.empty());
    frames(1);
    EXPECT_EQ(at, (std::vector<uint64_t>{61}));
    EXPECT_FALSE(runner->is_invoking("once"));
    frames(60);
    EXPECT_EQ(at.size(), 1u);
}

TEST_F(EngineInvoke, InvokeRepeatingRunsAfterItsDelayThenEveryInterval) {
    std::vector<uint64_t> at;
    // Quarter-second frames: game time is exact, frame k is at k/4 s.
    runner->invoke_repeating("rep", 0.5, 1.0,
                             [&] { at.push_back(wp::Engine::current().frame_count()); });
    frames(12, 0.25);  // frames 2..13, game time 0.5 .. 3.25
    EXPECT_EQ(at, (std::vector<uint64_t>{3, 7, 11}));
    EXPECT_TRUE(runner->is_invoking("rep"));
}

TEST_F(EngineInvoke, CancelInvokeCancelsEveryPendingCallOfThatName) {
    int a = 0;
    int b = 0;
    runner->invoke("a", 0.1, [&] { ++a; });
    runner->invoke_repeating("a", 0.1, 0.1, [&] { ++a; });
    runner->invoke("b", 0.1, [&] { ++b; });
    Runner* other = root->add_component<Runner>();
    other->invoke("a", 0.1, [&] { ++b; });  // same name, another component: untouched
    runner->cancel_invoke("a");
    EXPECT_FALSE(runner->is_invoking("a"));
    EXPECT_TRUE(runner->is_invoking("b"));
    EXPECT_TRUE(other->is_invoking("a"));
    frames(30);
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 2);
}

TEST_F(EngineInvoke, OperationCanCancelItsOwnRepeatingSchedule) {
    int calls = 0;
    runner->invoke_repeating("rep", 0.1, 0.1, [&] {
        if (++calls == 3) runner->cancel_invoke("rep");
    });
    frames(60);
    EXPECT_EQ(calls, 3);
    EXPECT_FALSE(runner->is_invoking("rep"));
}

TEST_F(EngineInvoke, SurvivesDisablingAndDeactivationButNotDestruction) {
    int calls = 0;
    runner->invoke_repeating("rep", 0.25, 0.25, [&] { ++calls; });
    runner->set_enabled(false);
    root->set_active(false);
    frames(4, 0.25);  // game time 0.25 .. 1.25
    EXPECT_EQ(calls, 4);
    EXPECT_TRUE(runner->is_invoking("rep"));

    wp::Handle<Runner> handle(runner);
    engine.destroy(runner->game_object());
    engine.run_frame(0.25);  // the call due this frame still runs; destruction comes last
    EXPECT_EQ(calls, 5);
    EXPECT_FALSE(handle);
    frames(8, 0.25);
    EXPECT_EQ(calls, 5);
}

TEST_F(EngineInvoke, ExceptionInAnOperationIsContainedAndTheScheduleGoesOn) {
    int fine = 0;
    int thrown = 0;
    runner->invoke_repeating("bad", 0.25, 0.25, [&] {
        ++thrown;
        throw std::runtime_error("operation failed");
    });
    runner->invoke_repeating("good", 0.25, 0.25, [&] { ++fine; });
    frames(3, 0.25);
    EXPECT_EQ(thrown, 3);
    EXPECT_EQ(fine, 3);
    EXPECT_EQ(log.error_count(), 3);
    EXPECT_TRUE(log.has_error_containing("operation failed (in bad of 'R')"));
}

}  // namespace
