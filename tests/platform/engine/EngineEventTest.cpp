// Events: duplicate subscriptions, removal of the last matching one, raising a snapshot,
// component handlers that outlive (or not) their scene, and handlers that throw.
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/component.h"
#include "platform/engine/engine.h"
#include "platform/engine/event.h"
#include "platform/engine/game_object.h"
#include "platform/engine/scene.h"
#include "platform/engine/static_ref.h"
#include "platform/store/debug_log.h"

namespace {

using Calls = std::vector<std::string>;

struct Plain {
    Calls* calls;
    void OnPing(int n) { calls->push_back("plain " + std::to_string(n)); }
    void OnOther(int n) { calls->push_back("other " + std::to_string(n)); }
};

TEST(EngineEvent, SubscribingTwiceRunsTwiceAndRemoveTakesOneEntry) {
    Calls calls;
    Plain p{&calls};
    wp::Event<int> e;
    e.add(&p, &Plain::OnPing);
    e.add(&p, &Plain::OnPing);
    e.add(&p, &Plain::OnOther);
    e.raise(1);
    EXPECT_EQ(calls, (Calls{"plain 1", "plain 1", "other 1"}));

    calls.clear();
    e.remove(&p, &Plain::OnPing);
    e.raise(2);
    EXPECT_EQ(calls, (Calls{"plain 2", "other 2"}));

    // Nothing matching: nothing happens.
    Plain q{&calls};
    e.remove(&q, &Plain::OnPing);
    EXPECT_EQ(e.count(), 2);
}

TEST(EngineEvent, RemoveTakesTheLastEntryAddedUnderTheKey) {
    Calls calls;
    int key = 0;
    int other = 0;
    wp::Event<> e;
    e.add(&key, [&] { calls.push_back("first"); });
    e.add(&other, [&] { calls.push_back("between"); });
    e.add(&key, [&] { calls.push_back("last"); });
    e.remove(&key);
    e.raise();
    EXPECT_EQ(calls, (Calls{"first", "between"}));
}

TEST(EngineEvent, RaiseCallsTheListAsItWasWhenTheRaiseBegan) {
    Calls calls;
    int self_remover = 0;
    int remover = 0;
    int victim = 0;
    int adder = 0;
    int late = 0;
    wp::Event<> e;
    e.add(&self_remover, [&] {
        calls.push_back("self");
        e.remove(&self_remover);
    });
    e.add(&remover, [&] {
        calls.push_back("remover");
        e.remove(&victim);
    });
    e.add(&victim, [&] { calls.push_back("victim"); });
    e.add(&adder, [&] {
        calls.push_back("adder");
        e.add(&late, [&] { calls.push_back("late"); });
    });

    e.raise();
    EXPECT_EQ(calls, (Calls{"self", "remover", "victim", "adder"}));

    calls.clear();
    e.raise();
    EXPECT_EQ(calls, (Calls{"remover", "adder", "late"}));
}

class Listener : public wp::Component {
public:
    static wp::StaticRef<Listener> Instance;
    Calls* calls = nullptr;
    bool keep_as_instance = false;
    void awake() override {
        if (keep_as_instance) Instance = this;
    }
    void OnPing(int n) { calls->push_back(name() + " " + std::to_string(n)); }
    void OnFail(int n) {
        calls->push_back(name() + " fails " + std::to_string(n));
        throw std::runtime_error(name() + " failed");
    }
};
wp::StaticRef<Listener> Listener::Instance;

// A listener on "Gone" (freed with its scene) and one on "Kept" (held by Instance): after
// the scene unloads only the kept one still hears the event.
TEST(EngineEvent, ComponentHandlerRunsOnlyWhileItsComponentObjectExists) {
    wp::LogCapture log;
    Calls calls;
    wp::Event<int> e;  // outlives the engine, as a static event would
    wp::Engine engine(1);
    engine.add_scene("A", [&](wp::Scene& s) {
        for (const char* n : {"Gone", "Kept"}) {
            Listener* l = s.create_object(n)->add_component<Listener>();
            l->calls = &calls;
            l->keep_as_instance = std::string(n) == "Kept";
            e.add(l, &Listener::OnPing);
        }
    });
    engine.add_scene("B", [](wp::Scene& s) { s.create_object("Empty"); });
    engine.load_scene("A");
    engine.run_frame(1.0 / 60);
    e.raise(1);
    EXPECT_EQ(calls, (Calls{"Gone 1", "Kept 1"}));

    engine.load_scene("B");
    engine.run_frame(1.0 / 60);
    calls.clear();
    e.raise(2);
    // The kept component lost its object, so its name reads empty.
    EXPECT_EQ(calls, (Calls{" 2"}));
    ASSERT_TRUE(Listener::Instance);
    EXPECT_TRUE(Listener::Instance->destroyed());
    EXPECT_EQ(e.count(), 2);  // skipped, not removed
}

// A throwing handler costs one error line naming it; the handlers after it still run, and
// the next raise calls it again.
TEST(EngineEvent, HandlerThatThrowsIsContainedAndTheNextOneRuns) {
    wp::LogCapture log;
    Calls calls;
    int first = 0;
    int odd = 0;
    wp::Event<int> e;
    wp::Engine engine(1);
    engine.add_scene("A", [&](wp::Scene& s) {
        e.add(&first, [&](int n) {
            calls.push_back("first " + std::to_string(n));
            throw std::runtime_error("first failed");
        });
        Listener* l = s.create_object("Ear")->add_component<Listener>();
        l->calls = &calls;
        e.add(l, &Listener::OnFail);
        e.add(&odd, [&](int) { throw 7; });  // not an exception type
        e.add(l, &Listener::OnPing);
    });
    engine.load_scene("A");
    engine.run_frame(1.0 / 60);

    e.raise(1);
    EXPECT_EQ(calls, (Calls{"first 1", "Ear fails 1", "Ear 1"}));
    ASSERT_EQ(log.error_count(), 3);
    EXPECT_TRUE(log.contains_error("first failed (in an event handler)"));
    EXPECT_TRUE(log.contains_error("Ear failed (in an event handler of 'Ear')"));
    EXPECT_TRUE(log.contains_error("unknown exception (in an event handler)"));

    calls.clear();
    e.raise(2);
    EXPECT_EQ(calls, (Calls{"first 2", "Ear fails 2", "Ear 2"}));
    EXPECT_EQ(log.error_count(), 6);
}

}  // namespace
