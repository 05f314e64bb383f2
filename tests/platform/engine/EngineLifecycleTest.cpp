// Component lifecycle: the order of hooks within a frame, awakes held back by a scene build,
// activation and enabling, deferred destruction, and exceptions contained per hook.
#include <algorithm>
#include <functional>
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

// One frame of this length carries exactly one fixed step.
constexpr double kFixedFrame = 0.02;

using Trace = std::vector<std::string>;

// Writes "<tag> <hook>" into a shared trace for every hook; optional extra behaviour per
// hook lets one test make a component act at a given point of the frame.
class Rec : public wp::Component {
public:
    // The trace is borrowed, not owned. Recorders of one test share it, so their entries
    // interleave in the order the hooks really ran.
    Rec(Trace* trace, std::string tag) : trace_(trace), tag_(std::move(tag)) {}

    int designer_value = 0;
    // Awake copies designer_value here, which shows what the field held at that moment. The
    // initial -1 means awake has not run, as distinct from awake seeing the default 0.
    int seen_in_awake = -1;
    bool note_fixed = false;  // fixed steps fall on some frames only; most tests ignore them
    // Each callback runs after its hook has written its own entry, so whatever the callback adds
    // lands behind "A update" and the like. The hooks test it first because calling an empty
    // std::function throws.
    std::function<void(Rec&)> on_awake_do;
    std::function<void(Rec&)> on_start_do;
    std::function<void(Rec&)> on_update_do;

    void awake() override {
        seen_in_awake = designer_value;
        note("awake");
        if (on_awake_do) on_awake_do(*this);
    }
    void on_enable() override { note("enable"); }
    void start() override {
        note("start");
        if (on_start_do) on_start_do(*this);
    }
    void fixed_update() override {
        if (note_fixed) note("fixed");
    }
    void update() override {
        note("update");
        if (on_update_do) on_update_do(*this);
    }
    void late_update() override { note("late"); }
    void on_disable() override { note("disable"); }
    void on_destroy() override { note("destroy"); }

    void note(const std::string& what) { trace_->push_back(tag_ + " " + what); }

private:
    Trace* trace_;
    std::string tag_;
};

// Suspends at its first line, so a routine started in frame 1 writes its entry in frame 2. It
// keeps a bare pointer to the recorder, which must still exist when the routine resumes.
wp::Routine note_next_frame(Rec* rec) {
    co_await wp::next_frame();
    rec->note("routine");
}

// Builds the scene and runs one full frame. On return the enabled components of active objects
// have already been through awake, enable, start and a first update, so tests interested in later
// frames clear the trace first.
void open_scene(wp::Engine& engine, std::function<void(wp::Scene&)> build, double delta = kFrame) {
    engine.add_scene("T", std::move(build));
    engine.load_scene("T");
    engine.run_frame(delta);
}

// Quiet log; the trace outlives the engine, whose teardown still runs hooks.
class EngineLifecycle : public ::testing::Test {
protected:
    wp::LogCapture log;
    Trace trace;
    // Keep this member last: members are destroyed in reverse order of declaration, and the hooks
    // run by the engine's teardown still write to the trace above.
    wp::Engine engine{1};
};

TEST_F(EngineLifecycle, HooksRunInFrameOrder) {
    open_scene(
        engine,
        [&](wp::Scene& s) {
            // Frames of kFixedFrame make the fixed step predictable, one in each of the two
            // frames, so the whole trace can be compared exactly.
            Rec* a = s.create_object("A")->add_component<Rec>(&trace, "A");
            a->note_fixed = true;
            a->on_start_do = [](Rec& r) {
                r.start_routine(note_next_frame(&r));
                // The delay is one frame long, so a call scheduled in the start of frame 1 falls
                // due in frame 2. By then the start callback has returned; the capture still works
                // because r refers to the component itself.
                r.invoke("op", kFixedFrame, [&r] { r.note("invoke"); });
            };
        },
        kFixedFrame);
    engine.run_frame(kFixedFrame);

    // The first row is frame 1, where start comes before the fixed step. The second is frame 2:
    // the resumed routine and then the due call run between update and late update.
    const Trace expected = {"A awake", "A enable", "A start",   "A fixed",  "A update", "A late",
                            "A fixed", "A update", "A routine", "A invoke", "A late"};
    EXPECT_EQ(trace, expected);
}

TEST_F(EngineLifecycle, AwakesInASceneBuildWaitForTheBuildToEnd) {
    Rec* a = nullptr;
    open_scene(engine, [&](wp::Scene& s) {
        wp::GameObject* o = s.create_object("O");
        a = o->add_component<Rec>(&trace, "A");
        a->designer_value = 7;  // set after add_component, as designer fields are
        o->add_component<Rec>(&trace, "B");
        trace.push_back("build done");
    });

    // Awake and enable run as a pair for one component before the next one wakes. Start, update
    // and late update are separate passes, each finishing for both components before the next pass
    // begins.
    const Trace expected = {"build done", "A awake",  "A enable", "B awake", "B enable", "A start",
                            "B start",    "A update", "B update", "A late",  "B late"};
    EXPECT_EQ(trace, expected);
    // An awake run inside add_component would have seen 0, since the 7 is assigned only after that
    // call returns.
    EXPECT_EQ(a->seen_in_awake, 7);
}

TEST_F(EngineLifecycle, ComponentAddedAtRunTimeAwakesAtOnceAndStartsNextFrame) {
    Rec* a = nullptr;
    open_scene(engine,
               [&](wp::Scene& s) { a = s.create_object("A")->add_component<Rec>(&trace, "A"); });
    a->on_update_do = [&](Rec& r) {
        r.on_update_do = nullptr;
        trace.push_back("adding");
        wp::Engine::current().create_object("B")->add_component<Rec>(&trace, "B");
        trace.push_back("added");
    };
    trace.clear();
    engine.run_frame(kFrame);
    // B's awake and enable fall between "adding" and "added", so they ran inside add_component. B
    // gets no start, update or late update in the frame that created it.
    EXPECT_EQ(trace, (Trace{"A update", "adding", "B awake", "B enable", "added", "A late"}));

    trace.clear();
    engine.run_frame(kFrame);
    // B's start comes ahead of A's update although A is the older component: pending starts run
    // before the update pass.
    EXPECT_EQ(trace, (Trace{"B start", "A update", "B update", "A late", "B late"}));
}

// A spawner that instantiates a template in its awake: the copy is awake when instantiate
// returns, and the spawner's own awake finishes before its on_enable and before the rest
// of the scene wakes.
TEST_F(EngineLifecycle, TemplateInstantiatedInAwakeWakesInsideInstantiate) {
    const wp::ObjectTemplate tpl{"Copy",
                                 [&](wp::GameObject& o) { o.add_component<Rec>(&trace, "T"); }};
    open_scene(engine, [&](wp::Scene& s) {
        Rec* spawner = s.create_object("Spawner")->add_component<Rec>(&trace, "S");
        spawner->on_awake_do = [&](Rec& r) {
            // This runs while the scene is still waking up, with "Other" not yet awake. The copy
            // does not join the end of that queue; it wakes within this call.
            wp::Engine::current().instantiate(tpl);
            r.note("awake done");
        };
        s.create_object("Other")->add_component<Rec>(&trace, "O");
    });

    const Trace expected = {"S awake",  "T awake", "T enable", "S awake done",
                            "S enable", "O awake", "O enable"};
    // Must be a fatal check: the range built below takes the first seven entries, and with a
    // shorter trace its end would lie past the vector's end. Starts and updates follow those seven
    // and are not compared.
    ASSERT_GE(trace.size(), expected.size());
    EXPECT_EQ(Trace(trace.begin(), trace.begin() + static_cast<long>(expected.size())), expected);
}

TEST_F(EngineLifecycle, InactiveObjectHoldsAwakeUntilActivatedAndDisabledComponentOnlyAwakes) {
    wp::GameObject* holder = nullptr;
    Rec* off = nullptr;
    open_scene(engine, [&](wp::Scene& s) {
        holder = s.create_object("Holder");
        holder->set_active(false);
        holder->add_component<Rec>(&trace, "On");
        off = holder->add_component<Rec>(&trace, "Off");
        off->set_enabled(false);
        // The child is active in its own right and is held back only by its inactive parent.
        s.create_object("Child", holder)->add_component<Rec>(&trace, "Child");
    });
    engine.run_frame(kFrame);
    EXPECT_TRUE(trace.empty());

    holder->set_active(true);
    // No frame runs between the activation and this check, so set_active itself wakes the object
    // and its child. The disabled component gets its awake here but no enable.
    EXPECT_EQ(trace, (Trace{"On awake", "On enable", "Off awake", "Child awake", "Child enable"}));

    trace.clear();
    engine.run_frame(kFrame);
    EXPECT_EQ(trace, (Trace{"On start", "Child start", "On update", "Child update", "On late",
                            "Child late"}));

    trace.clear();
    off->set_enabled(true);
    engine.run_frame(kFrame);
    // Enabling runs on_enable at once, then start in the next frame. The component now updates
    // after "Child", although it was added earlier: the order follows when components became
    // enabled.
    EXPECT_EQ(trace, (Trace{"Off enable", "Off start", "On update", "Child update", "Off update",
                            "On late", "Child late", "Off late"}));
}

TEST_F(EngineLifecycle, StartRunsOnceBeforeTheFirstUpdate) {
    Rec* a = nullptr;
    open_scene(engine, [&](wp::Scene& s) {
        a = s.create_object("A")->add_component<Rec>(&trace, "A");
        a->set_enabled(false);  // disabled from the start: no start until first enabled
    });
    engine.run_frame(kFrame);
    EXPECT_EQ(trace, (Trace{"A awake"}));

    a->set_enabled(true);
    engine.run_frame(kFrame);
    // Both off-and-on pairs happen between two frames. They must neither bring a second start nor
    // count as an update.
    a->set_enabled(false);
    a->set_enabled(true);
    a->game_object()->set_active(false);
    a->game_object()->set_active(true);
    engine.run_frame(kFrame);
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "A start"), 1);
    // Two frames ran with the component enabled, one before the toggling and one after it.
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "A update"), 2);
    const auto start = std::find(trace.begin(), trace.end(), "A start");
    const auto update = std::find(trace.begin(), trace.end(), "A update");
    EXPECT_LT(start, update);
}

TEST_F(EngineLifecycle, ComponentThatDisablesItselfInUpdateStopsAtOnce) {
    Rec* a = nullptr;
    open_scene(engine, [&](wp::Scene& s) {
        a = s.create_object("A")->add_component<Rec>(&trace, "A");
        s.create_object("B")->add_component<Rec>(&trace, "B");
    });
    a->on_update_do = [](Rec& r) {
        r.on_update_do = nullptr;
        r.set_enabled(false);
    };
    trace.clear();
    engine.run_frame(kFrame);
    // The disable entry is written inside A's own update, and A's late update is dropped in the
    // same frame. B is not affected.
    EXPECT_EQ(trace, (Trace{"A update", "A disable", "B update", "B late"}));
    EXPECT_FALSE(a->is_running());

    trace.clear();
    engine.run_frame(kFrame);
    EXPECT_EQ(trace, (Trace{"B update", "B late"}));

    trace.clear();
    a->set_enabled(true);
    engine.run_frame(kFrame);
    // Enabling again puts A behind B in both passes, though A was created first. There is no
    // second start.
    EXPECT_EQ(trace, (Trace{"A enable", "B update", "A update", "B late", "A late"}));
}

TEST_F(EngineLifecycle, DestroyWaitsForTheEndOfTheFrameAndDisablesBeforeDestroying) {
    Rec* parent = nullptr;
    wp::Handle<wp::GameObject> object;
    open_scene(engine, [&](wp::Scene& s) {
        wp::GameObject* o = s.create_object("P");
        // The handle reads as empty once the object is gone, where a raw pointer would be left
        // dangling and could not be tested.
        object = o;
        parent = o->add_component<Rec>(&trace, "P");
        s.create_object("C", o)->add_component<Rec>(&trace, "C");
        s.create_object("Other")->add_component<Rec>(&trace, "Other");
    });
    parent->on_update_do = [](Rec& r) { wp::Engine::current().destroy(r.game_object()); };
    trace.clear();
    engine.run_frame(kFrame);

    // The request comes in P's update, yet P and its child finish the frame. Then the whole
    // subtree is disabled, parent first, before on_destroy runs on either of them.
    const Trace expected = {"P update",   "C update",  "Other update", "P late",    "C late",
                            "Other late", "P disable", "C disable",    "P destroy", "C destroy"};
    EXPECT_EQ(trace, expected);
    EXPECT_FALSE(object);

    trace.clear();
    engine.run_frame(kFrame);
    EXPECT_EQ(trace, (Trace{"Other update", "Other late"}));
}

TEST_F(EngineLifecycle, DestroyingOneComponentLeavesItsObjectAndNeighbours) {
    Rec* a = nullptr;
    Rec* b = nullptr;
    open_scene(engine, [&](wp::Scene& s) {
        wp::GameObject* o = s.create_object("O");
        a = o->add_component<Rec>(&trace, "A");
        b = o->add_component<Rec>(&trace, "B");
    });
    // Fetched now because a must not be used after the next frame, when it has been destroyed.
    wp::GameObject* o = a->game_object();
    engine.destroy(a);
    EXPECT_EQ(o->get_component<Rec>(), a);  // still there until the frame ends
    trace.clear();
    engine.run_frame(kFrame);
    EXPECT_EQ(trace, (Trace{"A update", "B update", "A late", "B late", "A disable", "A destroy"}));
    // The lookup returned a while both were present, so getting b shows that a has left the
    // object's list.
    EXPECT_EQ(o->get_component<Rec>(), b);
    EXPECT_EQ(o->components().size(), 1u);
}

// Throws from one hook, once; a neighbour shows the frame goes on.
class Thrower : public wp::Component {
public:
    explicit Thrower(std::string hook) : hook_(std::move(hook)) {}
    Trace seen;

    void awake() override { hit("awake"); }
    void on_enable() override { hit("on_enable"); }
    void start() override { hit("start"); }
    void fixed_update() override { hit("fixed_update"); }
    void update() override { hit("update"); }
    void late_update() override { hit("late_update"); }
    void on_disable() override { hit("on_disable"); }
    void on_destroy() override { hit("on_destroy"); }

private:
    // A hook that throws is not recorded on that call. With "update", the first frame throws and
    // later frames record it; awake runs only once, so it would never appear in seen.
    void hit(const std::string& hook) {
        if (hook == hook_ && !thrown_) {
            // Set before the throw, since nothing after it runs. Otherwise a per-frame hook would
            // throw in every frame and log more than one error.
            thrown_ = true;
            throw std::runtime_error("boom");
        }
        seen.push_back(hook);
    }
    std::string hook_;
    bool thrown_ = false;
};

class Counter : public wp::Component {
public:
    // Points to an int owned by the test, so the count can be read without touching the component.
    int* updates;
    explicit Counter(int* u) : updates(u) {}
    void update() override { ++*updates; }
};

class HookException : public ::testing::TestWithParam<const char*> {};

TEST_P(HookException, IsContainedWithOneErrorLine) {
    const std::string hook = GetParam();
    wp::LogCapture log;
    int neighbour_updates = 0;
    wp::Engine engine(1);
    Thrower* thrower = nullptr;
    open_scene(
        engine,
        [&](wp::Scene& s) {
            thrower = s.create_object("T")->add_component<Thrower>(hook);
            s.create_object("N")->add_component<Counter>(&neighbour_updates);
        },
        kFixedFrame);
    engine.run_frame(kFixedFrame);
    engine.run_frame(kFixedFrame);
    const Trace seen = thrower->seen;  // the component goes with its object below
    // Destruction is what triggers on_disable and on_destroy, so for those two parameters the
    // exception comes only in the frame below. The copy above was taken earlier and cannot contain
    // either hook, which is why the final loop leaves them out.
    engine.destroy(thrower->game_object());
    engine.run_frame(kFixedFrame);

    EXPECT_EQ(log.error_count(), 1);
    EXPECT_TRUE(log.has_error_containing("boom"));
    EXPECT_TRUE(log.has_error_containing(hook + " of 'T'"));
    // One frame in open_scene, two after it and one for the destruction make four. A lower count
    // would mean that the exception cut a frame short.
    EXPECT_EQ(neighbour_updates, 4);
    // The throwing component itself keeps its other hooks.
    for (const char* other :
         {"awake", "on_enable", "start", "fixed_update", "update", "late_update"}) {
        // The hook under test is skipped because it may be missing from seen, as awake is when its
        // single call throws.
        if (hook != other) {
            EXPECT_NE(std::find(seen.begin(), seen.end(), other), seen.end()) << other;
        }
    }
}

// The hook name doubles as the test name suffix, so each value must be unique and made of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Engine, HookException,
                         ::testing::Values("awake", "on_enable", "start", "fixed_update", "update",
                                           "late_update", "on_disable", "on_destroy"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
