// Scenes (build list, direct and additive loads, survivors, unloading), handles, static
// instance references, and the scene loader component.
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/engine/component.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/handle.h"
#include "platform/engine/scene.h"
#include "platform/engine/static_ref.h"
#include "platform/engine/transform.h"
#include "platform/store/debug_log.h"
#include "platform/ui/scene_loader.h"
#include "support/Frame.h"

namespace {

using Trace = std::vector<std::string>;

// Notes the hooks that frame a component's life (per-frame hooks only count).
class Rec : public wp::Component {
public:
    // The trace is borrowed, not owned: it must outlive the component, since on_destroy still
    // writes to it.
    Rec(Trace* trace, std::string tag) : trace_(trace), tag_(std::move(tag)) {}
    // Counted and not traced, so that the exact trace comparisons don't change with the number of
    // frames run.
    int updates = 0;
    // Each callback runs after the hook has made its own note or count, so whatever the callback
    // sets off shows up later in the trace: "Dying destroy" comes before the "Leftover awake" that
    // it causes.
    std::function<void(Rec&)> on_awake_do;
    std::function<void(Rec&)> on_update_do;
    std::function<void(Rec&)> on_destroy_do;

    void awake() override {
        note("awake");
        if (on_awake_do) on_awake_do(*this);
    }
    void start() override { note("start"); }
    void update() override {
        ++updates;
        if (on_update_do) on_update_do(*this);
    }
    // Silent unless a test asks for it; otherwise each frame would add an entry to every exact
    // trace.
    void late_update() override {
        if (late_note) note("late");
    }
    void on_disable() override { note("disable"); }
    void on_destroy() override {
        note("destroy");
        if (on_destroy_do) on_destroy_do(*this);
    }
    void note(const std::string& what) { trace_->push_back(tag_ + " " + what); }
    bool late_note = false;

private:
    Trace* trace_;
    std::string tag_;
};

class EngineScene : public ::testing::Test {
protected:
    // A scene holding one object per tag, each with a Rec of that tag.
    wp::SceneBuilder objects(const std::vector<std::string>& tags) {
        // The tags are captured by value because the builder is kept and run later, when the list
        // passed in may be gone. An empty list builds a scene with no objects.
        return [this, tags](wp::Scene& s) {
            for (const auto& t : tags) s.create_object(t)->add_component<Rec>(&trace, t);
        };
    }
    // Gives nullptr both when no object has that name and when the object has no Rec, so tests use
    // it to check that an object went with its scene.
    Rec* rec(const std::string& name) {
        wp::GameObject* o = engine.find_object(name);
        return o != nullptr ? o->get_component<Rec>() : nullptr;
    }

    wp::LogCapture log;
    Trace trace;
    // Declared last so that it is destroyed first: components that go down with the engine can
    // still write to the trace and the log.
    wp::Engine engine{1};
};

TEST_F(EngineScene, DirectLoadReplacesTheSceneAtTheStartOfTheNextFrame) {
    engine.add_scene("Boot", objects({"Boot"}));
    engine.add_scene("MainMenu", objects({"Menu"}));
    engine.add_scene("GamePlay", objects({"Play"}));
    // Nothing is open before the first load, which reads as -1. Build indices follow the order of
    // the add_scene calls from 0: Boot 0, MainMenu 1, GamePlay 2.
    EXPECT_EQ(engine.active_scene_build_index(), -1);
    EXPECT_EQ(engine.build_index_of("GamePlay"), 2);
    EXPECT_EQ(engine.scene_name_at(1), "MainMenu");

    // The call only records a request. The open scene stays as it was until run_frame carries the
    // change out.
    engine.load_scene("MainMenu");
    EXPECT_TRUE(engine.scene_change_pending());
    EXPECT_EQ(engine.active_scene_build_index(), -1);
    engine.run_frame(kFrame);
    EXPECT_EQ(engine.active_scene_build_index(), 1);
    EXPECT_EQ(engine.active_scene()->name(), "MainMenu");

    // Asked during an update: the rest of that frame still belongs to the old scene.
    Rec* menu = rec("Menu");
    // The late note is the proof that the frame goes on after the request: update asks for
    // GamePlay, then late_update of the old scene still runs.
    menu->late_note = true;
    menu->on_update_do = [](Rec&) { wp::Engine::current().load_scene("GamePlay"); };
    trace.clear();
    engine.run_frame(kFrame);
    EXPECT_EQ(trace, (Trace{"Menu late"}));
    EXPECT_EQ(engine.active_scene_build_index(), 1);

    trace.clear();
    engine.run_frame(kFrame);
    // The old scene is taken down completely before the new one wakes, all within one run_frame.
    // The new scene then gets the rest of that frame, which is why Play already counts one update.
    EXPECT_EQ(trace, (Trace{"Menu disable", "Menu destroy", "Play awake", "Play start"}));
    EXPECT_EQ(engine.active_scene_build_index(), 2);
    EXPECT_EQ(rec("Menu"), nullptr);
    EXPECT_EQ(rec("Play")->updates, 1);

    // Loading by build index takes the same path as loading by name; 0 is Boot, the first scene
    // added.
    engine.load_scene(0);
    engine.run_frame(kFrame);
    EXPECT_EQ(engine.active_scene()->name(), "Boot");
}

TEST_F(EngineScene, UnloadDestroysEveryComponentThatAwoke) {
    Rec* sleeper = nullptr;
    Rec* deactivated = nullptr;
    // The builder fills sleeper and deactivated through references, so both are valid only after
    // run_frame has built the scene.
    engine.add_scene("A", [&](wp::Scene& s) {
        wp::GameObject* root = s.create_object("Root");
        root->add_component<Rec>(&trace, "Root");
        s.create_object("Child", root)->add_component<Rec>(&trace, "Child");
        deactivated = s.create_object("Off")->add_component<Rec>(&trace, "Off");
        wp::GameObject* never = s.create_object("Never");
        // The object is switched off before its component is added, so awake never runs on that
        // component.
        never->set_active(false);
        sleeper = never->add_component<Rec>(&trace, "Never");
    });
    engine.add_scene("B", objects({}));
    engine.load_scene("A");
    engine.run_frame(kFrame);
    // This one has already woken in the frame above, so unlike "Never" it is still owed an
    // on_destroy.
    deactivated->game_object()->set_active(false);
    // Shares ownership of the component, so that the destroyed() check after the unload reads a
    // live C++ object and not freed memory.
    const auto keep = sleeper->shared_from_this();

    // Cleared after the deactivation, so the trace holds only what the unload itself does. Within
    // one tree the disables all come first and the destroys after, parent before child in both
    // passes.
    trace.clear();
    engine.load_scene("B");
    engine.run_frame(kFrame);
    // "Off" stopped when deactivated, so it is not disabled again; "Never" never woke.
    EXPECT_EQ(trace, (Trace{"Root disable", "Child disable", "Root destroy", "Child destroy",
                            "Off destroy"}));
    // A component that never woke gets no on_destroy call, but the unload still marks it as
    // destroyed.
    EXPECT_TRUE(sleeper->destroyed());
}

TEST_F(EngineScene, ObjectsMarkedToSurviveKeepRunningAcrossLoads) {
    engine.add_scene("A", [this](wp::Scene& s) {
        wp::GameObject* keeper = s.create_object("Keeper");
        keeper->add_component<Rec>(&trace, "Keeper");
        wp::GameObject* child = s.create_object("Child", keeper);
        child->add_component<Rec>(&trace, "Child")->on_awake_do = [](Rec& r) {
            // Asking from a child keeps the whole tree of its root.
            wp::Engine::current().dont_destroy_on_load(r.game_object());
        };
        // A root of its own beside Keeper, to show that only the tree that asked is kept.
        s.create_object("Local")->add_component<Rec>(&trace, "Local");
    });
    engine.add_scene("B", objects({"B"}));
    engine.load_scene("A");
    engine.run_frame(kFrame);

    trace.clear();
    engine.load_scene("B");
    engine.run_frame(kFrame);
    // Surviving leaves no entry: Keeper and Child are neither disabled nor woken a second time by
    // the move.
    EXPECT_EQ(trace, (Trace{"Local disable", "Local destroy", "B awake", "B start"}));
    ASSERT_NE(rec("Keeper"), nullptr);
    // One update in the frame that opened A and one in the frame that opened B: the load costs a
    // survivor no frame.
    EXPECT_EQ(rec("Keeper")->updates, 2);
    EXPECT_EQ(rec("Child")->updates, 2);
    // Survivors live in a scene that is not in the build list, hence -1. find_object still reaches
    // them there.
    EXPECT_EQ(engine.find_object("Keeper")->scene()->build_index(), -1);
    EXPECT_EQ(engine.find_object("Child")->scene()->build_index(), -1);
    EXPECT_EQ(engine.active_scene()->name(), "B");
}

TEST_F(EngineScene, AdditiveLoadKeepsTheOpenSceneUntilTheNextDirectLoad) {
    engine.add_scene("A", objects({"A"}));
    engine.add_scene("B", objects({"B"}));
    engine.add_scene("C", objects({"C"}));
    engine.load_scene("A");
    engine.run_frame(kFrame);
    // Like a direct load, this waits for the next run_frame, but it closes nothing and leaves A as
    // the active scene.
    engine.load_scene_additive("B");
    engine.run_frame(kFrame);

    EXPECT_EQ(engine.loaded_scenes().size(), 3u);  // survivors, A, B
    EXPECT_EQ(engine.active_scene()->name(), "A");
    // A has run both frames. B was opened at the start of the second, so it has one update.
    EXPECT_EQ(rec("A")->updates, 2);
    EXPECT_EQ(rec("B")->updates, 1);

    trace.clear();
    engine.load_scene("C");
    engine.run_frame(kFrame);
    // A direct load closes every open scene except the survivors', the last one opened first: B
    // goes before A, and only then does C wake.
    EXPECT_EQ(trace,
              (Trace{"B disable", "B destroy", "A disable", "A destroy", "C awake", "C start"}));
    // The survivors' scene counts even when it holds nothing, so this is that scene and C.
    EXPECT_EQ(engine.loaded_scenes().size(), 2u);
}

TEST_F(EngineScene, UnknownSceneWritesAnErrorAndChangesNothing) {
    engine.add_scene("A", objects({"A"}));
    engine.load_scene("A");
    engine.run_frame(kFrame);
    trace.clear();

    // Four refusals: an unknown name for each kind of load, an index past the end (only 0 exists
    // here) and a negative one. Each writes its own error line.
    engine.load_scene("Nowhere");
    engine.load_scene_additive("Nowhere");
    engine.load_scene(7);
    engine.load_scene(-1);
    EXPECT_EQ(log.error_count(), 4);
    EXPECT_TRUE(log.has_error_containing("'Nowhere' cannot be loaded"));
    // The refusal happens inside the call, so no request is left over for the next frame to act
    // on.
    EXPECT_FALSE(engine.scene_change_pending());
    engine.run_frame(kFrame);
    EXPECT_TRUE(trace.empty());
    EXPECT_EQ(engine.active_scene()->name(), "A");
    // The second update shows that the open scene simply went on running.
    EXPECT_EQ(rec("A")->updates, 2);
}

// A component that leaves something behind as it goes (an effect, a pickup) creates an
// object in on_destroy while its scene unloads; the new object must go with the scene.
TEST_F(EngineScene, ObjectCreatedWhileItsSceneUnloadsGoesWithIt) {
    engine.add_scene("A", [this](wp::Scene& s) {
        // The callback runs while A is being taken down and B has not been opened yet, so the new
        // object lands in A.
        s.create_object("Dying")->add_component<Rec>(&trace, "Dying")->on_destroy_do = [this](
                                                                                           Rec&) {
            wp::Engine::current().create_object("Leftover")->add_component<Rec>(&trace, "Leftover");
        };
    });
    engine.add_scene("B", objects({"B"}));
    engine.load_scene("A");
    engine.run_frame(kFrame);
    trace.clear();
    engine.load_scene("B");
    engine.run_frame(kFrame);
    // A second frame gives a leftover that had escaped the unload the chance to show itself in the
    // trace or in find_object.
    engine.run_frame(kFrame);

    EXPECT_EQ(engine.find_object("Leftover"), nullptr);
    // Leftover wakes as soon as its component is added, but is gone before its start would be due,
    // so there is no "Leftover start". All of this is over before B wakes.
    EXPECT_EQ(trace, (Trace{"Dying disable", "Dying destroy", "Leftover awake", "Leftover disable",
                            "Leftover destroy", "B awake", "B start"}));
}

// Roots go in order; while one goes, the later ones are still in place and running. One
// that an on_destroy asks to keep on the way moves to the survivors and is not destroyed,
// and the root after it (whose place in the list shifted) still goes.
TEST_F(EngineScene, UnloadTakesRootsInOrderAndKeepsOneSavedOnTheWay) {
    bool later_found_running = false;
    engine.add_scene("A", [&](wp::Scene& s) {
        s.create_object("First")->add_component<Rec>(&trace, "First")->on_destroy_do = [&](Rec&) {
            wp::Engine& e = wp::Engine::current();
            // Fourth is the last root, so finding it running here shows that the unload does not
            // switch off all roots up front.
            const Rec* fourth = rec("Fourth");
            later_found_running = fourth != nullptr && fourth->is_running();
            // Takes Saved out of the root list in the middle of the unload. Third moves up one
            // place, so a loop that merely stepped its index would pass over it.
            e.dont_destroy_on_load(e.find_object("Saved"));
        };
        for (const char* name : {"Saved", "Third", "Fourth"})
            s.create_object(name)->add_component<Rec>(&trace, name);
    });
    engine.add_scene("B", objects({}));
    engine.load_scene("A");
    engine.run_frame(kFrame);
    trace.clear();
    engine.load_scene("B");
    engine.run_frame(kFrame);

    EXPECT_TRUE(later_found_running);
    // Each root is disabled and destroyed before the next one is touched. Saved has no entry,
    // since moving it to the survivors calls none of its hooks.
    EXPECT_EQ(trace, (Trace{"First disable", "First destroy", "Third disable", "Third destroy",
                            "Fourth disable", "Fourth destroy"}));
    ASSERT_NE(rec("Saved"), nullptr);
    // One update under A and one in the frame that opened B.
    EXPECT_EQ(rec("Saved")->updates, 2);
    EXPECT_EQ(engine.find_object("Saved")->scene()->build_index(), -1);
    EXPECT_EQ(log.error_count(), 0);
}

// Handles ----------------------------------------------------------------------------------

// Goes through `target` each update; counts how far it got.
class User : public wp::Component {
public:
    wp::Handle<wp::GameObject> target;
    int before = 0;
    int after = 0;
    void update() override {
        // Counted before the handle is used, so `before` minus `after` is the number of calls that
        // ended at an empty target.
        ++before;
        target->set_name("renamed");
        ++after;
    }
};

TEST_F(EngineScene, HandleEmptiesWhenItsTargetIsDestroyedAtTheEndOfTheFrame) {
    engine.add_scene("A", objects({"A"}));
    engine.load_scene("A");
    engine.run_frame(kFrame);
    Rec* a = rec("A");
    wp::Handle<wp::GameObject> object(a->game_object());
    wp::Handle<Rec> component(a);
    // Made from another handle and not from the pointer, and typed as the base class; it has to
    // empty along with the other two.
    wp::Handle<wp::Component> base(component);
    EXPECT_TRUE(base);
    EXPECT_EQ(object, a->game_object());

    // Only marks the object. The destruction is carried out at the end of the next run_frame.
    engine.destroy(a->game_object());
    EXPECT_TRUE(object);  // still there for the rest of the frame
    engine.run_frame(kFrame);
    EXPECT_FALSE(object);
    EXPECT_FALSE(component);
    EXPECT_FALSE(base);
    // An emptied handle gives nullptr and not the old address, so a plain null check on get() is
    // enough.
    EXPECT_EQ(object.get(), nullptr);
}

TEST_F(EngineScene, GoingThroughAnEmptyHandleSkipsTheRestOfThatHookOnly) {
    User* user = nullptr;
    engine.add_scene("A", [&](wp::Scene& s) {
        wp::GameObject* target = s.create_object("Target");
        user = s.create_object("User")->add_component<User>();
        user->target = target;
        // Created after User, so it shows whether a failed update also stops the components that
        // come later in the frame.
        s.create_object("Next")->add_component<Rec>(&trace, "Next");
    });
    engine.load_scene("A");
    engine.run_frame(kFrame);
    // The target was there, so the update ran to its end and renamed it. From here on it has to be
    // looked up as "renamed".
    EXPECT_EQ(user->after, 1);
    EXPECT_TRUE(engine.find_object("renamed") != nullptr);

    engine.destroy(engine.find_object("renamed"));
    engine.run_frame(kFrame);  // destroyed at the end of this frame
    // Drops earlier lines, so the count below covers only the two frames in which the handle is
    // empty.
    log.clear();
    engine.run_frame(kFrame);
    engine.run_frame(kFrame);
    EXPECT_EQ(log.error_count(), 2);  // one line per failed call
    EXPECT_TRUE(log.has_error_containing("in update of 'User'"));
    // Four frames called update. The first two got through, the second because the target lasts
    // until that frame ends, and the last two stopped at the handle. A failed call does not keep
    // the hook from being called again.
    EXPECT_EQ(user->before, 4);
    EXPECT_EQ(user->after, 2);
    EXPECT_EQ(rec("Next")->updates, 4);
}

// Static instance references -------------------------------------------------------------

class Manager : public wp::Component {
public:
    // A static outlives any one scene or engine. Each Manager that wakes overwrites it, so a test
    // sees the Manager of its own scene.
    static wp::StaticRef<Manager> Instance;
    int coins = 0;
    int updates = 0;
    void awake() override { Instance = this; }
    void update() override { ++updates; }
    // Because of that it still works on a Manager that is destroyed and has no game object any
    // more.
    void AddCoins(int n) { coins += n; }  // touches only plain fields
};
wp::StaticRef<Manager> Manager::Instance;

TEST_F(EngineScene, StaticInstanceKeepsItsComponentAfterTheSceneUnloads) {
    engine.add_scene("Menu", [](wp::Scene& s) {
        s.create_object("Manager")->add_component<Manager>()->coins = 10;
    });
    engine.add_scene("Play", objects({"Play"}));
    engine.load_scene("Menu");
    engine.run_frame(kFrame);
    // Alive means the component is there and not destroyed. The plain truth test further down asks
    // only whether there is a component to reach.
    ASSERT_TRUE(Manager::Instance.alive());

    engine.load_scene("Play");
    engine.run_frame(kFrame);
    engine.run_frame(kFrame);
    // The reference still holds the component although it is destroyed, so truth and alive() part
    // ways here. Code that needs a working Manager must ask alive().
    ASSERT_TRUE(Manager::Instance);
    EXPECT_FALSE(Manager::Instance.alive());
    EXPECT_TRUE(Manager::Instance->destroyed());
    // The component has lost its object, so anything reached through game_object() is out of
    // bounds from now on.
    EXPECT_EQ(Manager::Instance->game_object(), nullptr);
    EXPECT_EQ(Manager::Instance->updates, 1);  // its hooks stopped with the scene
    Manager::Instance->AddCoins(5);
    // The 10 set while the scene was built is still there, plus the 5 added after the unload.
    EXPECT_EQ(Manager::Instance->coins, 15);
}

// The inner block ends the engine's life before the checks. The log is declared ahead of the
// engine, so it is still there during the teardown.
TEST(EngineStaticRef, EngineTeardownEmptiesStaticInstances) {
    {
        wp::LogCapture log;
        wp::Engine engine(1);
        engine.add_scene("Menu",
                         [](wp::Scene& s) { s.create_object("M")->add_component<Manager>(); });
        engine.load_scene("Menu");
        engine.run_frame(kFrame);
        ASSERT_TRUE(Manager::Instance);
    }
    EXPECT_FALSE(Manager::Instance);
    // Called straight from the test, not from a hook, so the exception reaches the caller.
    EXPECT_THROW(Manager::Instance->AddCoins(1), wp::MissingReference);
}

// Scene loader ---------------------------------------------------------------------------

struct LoaderCase {
    const char* asked;
    const char* opens;  // nullptr: nothing loads
    const char* error = nullptr;  // the one error line, if any
};
// GoogleTest finds this by its name and argument type, and shows the asked name in place of raw
// bytes when a case fails.
void PrintTo(const LoaderCase& c, std::ostream* os) {
    *os << c.asked;
}

// Names 'Arena' for the request "Fight" too, because the alias is resolved before the build list
// is consulted.
constexpr const char* kNotBuilt = "scene 'Arena' cannot be loaded: it is not in the build list";

class SceneLoaderNames : public ::testing::TestWithParam<LoaderCase> {};

TEST_P(SceneLoaderNames, LoadsOnlyItsOwnNamesBehindTheLoadingScreen) {
    const LoaderCase c = GetParam();
    wp::LogCapture log;
    wp::Engine engine(1);
    wp::SceneLoader* loader = nullptr;
    wp::GameObject* screen = nullptr;
    engine.add_scene("Menu", [&](wp::Scene& s) {
        screen = s.create_object("LoadingScreen");
        // Starts switched off, so the screen can only be on later because the loader turned it on.
        screen->set_active(false);
        loader = s.create_object("Loader")->add_component<wp::SceneLoader>();
        // Arena is listed here but never added to the engine, and Shop is the reverse. A load
        // needs both lists to agree.
        loader->scenes = {"GamePlay", "Arena"};
        // Pairs of asked name and scene name: "Play" stands for GamePlay, "Fight" for Arena.
        loader->aliases = {{"Play", "GamePlay"}, {"Fight", "Arena"}};
        loader->loading_screen = screen;
    });
    engine.add_scene("GamePlay", [](wp::Scene& s) { s.create_object("Level"); });
    engine.add_scene("Shop", [](wp::Scene& s) { s.create_object("Counter"); });
    engine.load_scene("Menu");
    engine.run_frame(kFrame);

    loader->load_scene(c.asked);
    const bool loads = c.opens != nullptr;
    // These three move together: a refused request must not leave the loader busy or the loading
    // screen up. They are read before the next frame, because a successful load takes the loader
    // and the screen away with Menu.
    EXPECT_EQ(loader->loading(), loads);
    EXPECT_EQ(screen->active_self(), loads);
    EXPECT_EQ(engine.scene_change_pending(), loads);
    engine.run_frame(kFrame);
    EXPECT_EQ(engine.active_scene()->name(), loads ? c.opens : "Menu");
    // A name that is not the loader's own ("Shop", "gameplay", the empty one) is turned away
    // without an error line. Only a listed scene that cannot be built counts as an error.
    EXPECT_EQ(log.error_count(), c.error != nullptr ? 1 : 0);
    if (c.error != nullptr) {
        EXPECT_TRUE(log.contains_error(c.error));
    }
}

// "gameplay" differs from a listed name only in case, so it pins down that names are matched
// exactly.
INSTANTIATE_TEST_SUITE_P(SceneLoader, SceneLoaderNames,
                         ::testing::Values(LoaderCase{"GamePlay", "GamePlay"},
                                           LoaderCase{"Play", "GamePlay"},
                                           // in the build list, but not this loader's
                                           LoaderCase{"Shop", nullptr},
                                           LoaderCase{"gameplay", nullptr}, LoaderCase{"", nullptr},
                                           // this loader's, but not in the build list
                                           LoaderCase{"Arena", nullptr, kNotBuilt},
                                           LoaderCase{"Fight", nullptr, kNotBuilt}));

TEST(SceneLoader, LoadThroughActiveNeedsALoaderInTheOpenScene) {
    wp::LogCapture log;
    wp::Engine engine(1);
    engine.add_scene("Bare", [](wp::Scene& s) { s.create_object("Nothing"); });
    engine.add_scene("WithLoader", [](wp::Scene& s) {
        s.create_object("Loader")->add_component<wp::SceneLoader>()->scenes = {"Bare"};
    });
    engine.load_scene("Bare");
    engine.run_frame(kFrame);

    EXPECT_EQ(wp::SceneLoader::find(), nullptr);
    // WithLoader is in the build list, so only the lack of a loader stops this. It is logged as an
    // ordinary line, not an error, and no request is left pending.
    wp::SceneLoader::load_through_active("WithLoader");
    EXPECT_FALSE(engine.scene_change_pending());
    EXPECT_TRUE(log.contains("no scene loader in the open scene: 'WithLoader' is not loaded"));
    EXPECT_EQ(log.error_count(), 0);

    // Asks the engine directly, which needs no loader; that is how a scene with one gets opened
    // here.
    engine.load_scene("WithLoader");
    engine.run_frame(kFrame);
    ASSERT_NE(wp::SceneLoader::find(), nullptr);
    // The same static call now goes through the loader of the open scene, which has Bare in its
    // list.
    wp::SceneLoader::load_through_active("Bare");
    engine.run_frame(kFrame);
    EXPECT_EQ(engine.active_scene()->name(), "Bare");
    EXPECT_EQ(wp::SceneLoader::find(), nullptr);  // it went with its scene
}

}  // namespace

// Creatures ease their heading towards where they walk: a full step faces the level part of
// the direction exactly, a part step lands between the two headings, and a direction with
// no level part leaves the rotation alone.
TEST(EngineTransform, TurnTowardsEasesTheHeadingAboutTheUpAxis) {
    wp::LogCapture log;
    wp::Engine engine;
    engine.add_scene("Field", [](wp::Scene&) {});
    engine.load_scene("Field");
    // Opens the empty scene, so that create_object has a scene to put Deer in. No game time
    // passes.
    engine.run_frame(0);
    wp::Transform& t = engine.create_object("Deer")->transform();
    // Heading 0 faces +Z and a quarter turn faces +X, which is why x comes first in atan2.
    const auto heading = [&t] { return std::atan2(t.forward().x, t.forward().z); };
    struct Case {
        glm::vec3 direction;
        float expected;  // heading after a full step [Units: radians]
    };
    // Worked from atan2(x, z): {0, 5, -1} drops the 5 and gives atan2(0, -1) = pi, and {0.3, 0,
    // -0.4} gives pi - 0.6435 = 2.4981. The lengths differ on purpose, as only the direction may
    // matter.
    const Case cases[] = {{{1, 0, 0}, 1.5707963f},   {{0, 5, -1}, 3.1415927f},
                          {{-1, 0, 1}, -0.7853982f}, {{0, 0, 2}, 0.0f},
                          {{-1, 3, 0}, -1.5707963f}, {{0.3f, 0, -0.4f}, 2.4980915f}};
    for (const Case& c : cases) {
        t.turn_towards(c.direction, 1);
        // Compared modulo a full turn, because pi and -pi are the same heading: a difference of
        // -6.2831853 comes out as 0.
        EXPECT_NEAR(std::abs(std::remainder(heading() - c.expected, 6.2831853f)), 0, 1e-5f)
            << c.direction.x << " " << c.direction.z;
        // The height part of a direction must not tip the object over, so its up axis stays
        // vertical.
        EXPECT_NEAR(glm::length(t.up() - glm::vec3(0, 1, 0)), 0, 1e-5f);
    }
    // Puts the heading back to 0, so that the half step starts from a known angle.
    t.turn_towards({0, 0, 1}, 1);
    t.turn_towards({1, 0, 0}, 0.5f);  // halfway from 0 to 90 degrees
    EXPECT_NEAR(heading(), 0.7853982f, 1e-5f);
    // Straight up has no level part, and the next direction's level part is too short to give a
    // heading. Even full steps leave the 45 degrees as they were.
    t.turn_towards({0, 1, 0}, 1);
    t.turn_towards({1e-4f, 0, 0}, 1);
    EXPECT_NEAR(heading(), 0.7853982f, 1e-5f);
    // From 170 to -170 degrees the short way, through 180.
    t.turn_towards({0.17364818f, 0, -0.98480775f}, 1);
    // The inputs are the sine and cosine of 170 and -170 degrees. Half of the 20 degree gap ends
    // at 180, while the long way round would end at 0.
    t.turn_towards({-0.17364818f, 0, -0.98480775f}, 0.5f);
    // The sign is dropped because atan2 may report this heading as pi or as -pi.
    EXPECT_NEAR(std::abs(heading()), 3.1415927f, 1e-4f);
    EXPECT_EQ(log.error_count(), 0);
}
