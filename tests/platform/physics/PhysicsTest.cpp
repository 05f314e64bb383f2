// Collision world: trigger enter / stay / exit from the collision step, exits when a collider
// stops running, hooks that change the world mid-step, ray / sphere / overlap queries, and
// the terrain's heights, triangles and ground shape.
#include <array>
#include <cmath>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/engine/component.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/scene.h"
#include "platform/engine/visual.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/terrain.h"
#include "platform/store/debug_log.h"

namespace {

// One frame of this length carries exactly one fixed step, hence one collision step.
constexpr double kStep = 0.02;

using Trace = std::vector<std::string>;

// Writes "<who> <hook> <other object>" for every trigger hook; `react` lets a test act from
// inside a hook.
class Probe : public wp::Component {
public:
    // The trace is borrowed, not owned: it has to outlive the component, because exits are still
    // written during the engine's teardown.
    Probe(Trace* trace, std::string who) : trace_(trace), who_(std::move(who)) {}

    // Called after the hook has been recorded, so a test sees the call in the trace even when the
    // reaction throws or stops the object.
    std::function<void(Probe&, const std::string& hook, wp::Collider& other)> react;
    // Plain pointers in the order of the calls, for comparing identity. They do not keep a
    // collider alive.
    std::vector<wp::Collider*> others;

    void on_trigger_enter(wp::Collider& other) override { note("enter", other); }
    void on_trigger_stay(wp::Collider& other) override { note("stay", other); }
    void on_trigger_exit(wp::Collider& other) override { note("exit", other); }

private:
    void note(const std::string& hook, wp::Collider& other) {
        // The other side's name is read at the moment of the call. For a destroyed object it comes
        // out empty, which is why some expected lines end in "exit ".
        trace_->push_back(who_ + " " + hook + " " + other.name());
        others.push_back(&other);
        // Calling an empty std::function would throw std::bad_function_call, and most probes have
        // no reaction set.
        if (react) react(*this, hook, other);
    }
    Trace* trace_;
    std::string who_;
};

class PhysicsTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine.add_scene("Field", [](wp::Scene&) {});
        engine.load_scene("Field");
        // A frame of zero length carries no fixed step, so a test starts in its scene before any
        // collision step has run.
        engine.run_frame(0);
    }

    // An object at `position` with a collider set up by `shape` and a Probe named after it.
    wp::GameObject* body(const std::string& name, glm::vec3 position,
                         const std::function<void(wp::Collider&)>& shape) {
        // The position is set before the collider exists, so the collider joins the world where it
        // belongs. The Probe comes last and is named after the object, which keeps trace lines
        // easy to match.
        wp::GameObject* o = engine.create_object(name);
        o->transform().set_position(position);
        o->add_component_with<wp::Collider>(shape);
        o->add_component<Probe>(&trace, name);
        return o;
    }
    // The values are captured by copy, since the returned function is used after this call has
    // ended. The empty braces leave the centre offset at zero.
    static std::function<void(wp::Collider&)> sphere(float r, bool trigger = false) {
        return [r, trigger](wp::Collider& c) { wp::Collider::make_sphere(c, r, {}, trigger); };
    }
    // `size` is the full edge length, not the half extent: {2, 1, 1} reaches 1 m to either side
    // along x.
    static std::function<void(wp::Collider&)> box(glm::vec3 size, bool trigger = false) {
        return [size, trigger](wp::Collider& c) { wp::Collider::make_box(c, size, {}, trigger); };
    }
    // Runs collision steps and returns what they reported.
    Trace steps(int n = 1) {
        // Clearing first means the result holds just the hooks of these steps. Hooks fired
        // earlier, such as exits from switching a collider off, have to be read from `trace`
        // before the next call.
        trace.clear();
        for (int i = 0; i < n; ++i) engine.run_frame(kStep);
        return trace;
    }

    Trace trace;  // outlives the engine: its teardown still reports exits
    wp::Engine engine;
    wp::LogCapture log;
};

TEST_F(PhysicsTest, TriggerEntersOnceStaysEachStepAndExitsWhenApart) {
    body("Den", {0, 0, 0}, sphere(1, true));
    // The radii add up to 1.5, so the pair is in contact up to that distance: at 5 it is apart, at
    // 1.2 it touches and at 3 it is apart again.
    wp::GameObject* fox = body("Fox", {5, 0, 0}, sphere(0.5f));
    EXPECT_TRUE(steps(2).empty());

    fox->transform().set_position({1.2f, 0, 0});
    EXPECT_EQ(steps(), (Trace{"Den enter Fox", "Fox enter Den"}));
    // The step that reports an enter reports no stay for the same pair; stays begin with the step
    // after it and then come once a step to both sides.
    EXPECT_EQ(steps(2), (Trace{"Den stay Fox", "Fox stay Den", "Den stay Fox", "Fox stay Den"}));

    fox->transform().set_position({3, 0, 0});
    EXPECT_EQ(steps(), (Trace{"Den exit Fox", "Fox exit Den"}));
    EXPECT_TRUE(steps(2).empty());
    EXPECT_EQ(log.error_count(), 0);
}

// Moving straight from one volume into another leaves the old one first, even when the
// new pair sorts earlier.
TEST_F(PhysicsTest, ExitsOfAStepComeBeforeItsEnters) {
    body("Meadow", {0, 0, 0}, sphere(1, true));
    body("Stream", {5, 0, 0}, sphere(1, true));
    wp::GameObject* fox = body("Fox", {5, 0, 0}, sphere(0.5f));
    // Brings Fox into Stream first; that enter is not what the test is about, so the result is
    // dropped.
    steps();
    fox->transform().set_position({0, 0, 0});
    // Meadow started before Stream, so its pair with Fox would come first if exits and enters were
    // sorted together.
    EXPECT_EQ(steps(), (Trace{"Stream exit Fox", "Fox exit Stream", "Meadow enter Fox",
                              "Fox enter Meadow"}));
}

// Shapes, sizes, scale, centre offsets and rotation decide contact; at least one side must
// be a trigger.
TEST_F(PhysicsTest, ContactFollowsShapeSizeScaleOffsetAndRotation) {
    using Setup = std::function<void(wp::GameObject&, wp::Collider&)>;
    // `a` receives the object as well as the collider, because some cases set the scale or
    // rotation that the shape must follow.
    struct Case {
        const char* what;
        Setup a;
        glm::vec3 b_position;
        bool b_trigger;
        bool contact;
    };
    const auto sph = [](float r, bool trigger = true) -> Setup {
        return
            [=](wp::GameObject&, wp::Collider& c) { wp::Collider::make_sphere(c, r, {}, trigger); };
    };
    // B is a sphere of radius 0.5 in every case, so contact ends at A's reach towards B plus 0.5.
    // A capsule of height 2 ends 1 m from its centre, which puts the limit at 1.5, between the
    // tested 1.45 and 1.55.
    const Case cases[] = {
        {"spheres exactly touching", sph(0.5f), {1.0f, 0, 0}, false, true},
        {"spheres a hair apart", sph(0.5f), {1.01f, 0, 0}, false, false},
        {"solid pair overlapping", sph(0.5f, false), {0.5f, 0, 0}, false, false},
        {"two triggers overlapping", sph(0.5f), {0.5f, 0, 0}, true, true},
        {"box half extent is half the size",
         [](wp::GameObject&, wp::Collider& c) {
             // Half of 2 plus the sphere's 0.5 is 1.5, so 1.45 is in contact. Taking the size as a
             // half extent would give 2.5 and would also let the next case at 1.55 touch.
             wp::Collider::make_box(c, {2, 1, 1}, {}, true);
         },
         {1.45f, 0, 0},
         false,
         true},
        {"box just out of reach",
         [](wp::GameObject&, wp::Collider& c) {
             wp::Collider::make_box(c, {2, 1, 1}, {}, true);
         },
         {1.55f, 0, 0},
         false,
         false},
        {"box stretched by the object's scale",
         [](wp::GameObject& o, wp::Collider& c) {
             // The unit box becomes 3 m long: 1.5 + 0.5 = 2 reaches past 1.9. Unscaled, it would
             // end at 1.
             o.transform().set_local_scale({3, 1, 1});
             wp::Collider::make_box(c, {1, 1, 1}, {}, true);
         },
         {1.9f, 0, 0},
         false,
         true},
        {"rotated box reaches along Z",
         [](wp::GameObject& o, wp::Collider& c) {
             // A quarter turn about Y lays the 4 m side along z: 2 + 0.5 = 2.5 reaches past 2.3.
             // Without the turn the reach along z would be just 0.6.
             o.transform().set_rotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
             wp::Collider::make_box(c, {4, 0.2f, 0.2f}, {}, true);
         },
         {0, 0, 2.3f},
         false,
         true},
        {"centre offset turned with the object and scaled",
         [](wp::GameObject& o, wp::Collider& c) {
             // The offset of 1 doubles to 2 and turns from +x to -z. The radius doubles to 0.5 as
             // well, so with B's 0.5 the contact goes as far as z = -3, a little past the tested
             // -2.9.
             o.transform().set_rotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
             o.transform().set_local_scale(glm::vec3(2));
             wp::Collider::make_sphere(c, 0.25f, {1, 0, 0}, true);  // world centre (0,0,-2), r 0.5
         },
         {0, 0, -2.9f},
         false,
         true},
        {"capsule height is its whole length",
         [](wp::GameObject&, wp::Collider& c) { wp::Collider::make_capsule(c, 0.5f, 2, {}, true); },
         {0, 1.45f, 0},
         false,
         true},
        {"capsule ends at half its height",
         [](wp::GameObject&, wp::Collider& c) { wp::Collider::make_capsule(c, 0.5f, 2, {}, true); },
         {0, 1.55f, 0},
         false,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        wp::GameObject* a = engine.create_object("A");
        a->add_component<Probe>(&trace, "A");
        // The setup gets `*a` as well, so a case can change the object's transform while its
        // collider is being set up.
        a->add_component_with<wp::Collider>([&](wp::Collider& col) { c.a(*a, col); });
        wp::GameObject* b = body("B", c.b_position, sphere(0.5f, c.b_trigger));
        const Trace seen = steps();
        const Trace expected = c.contact ? Trace{"A enter B", "B enter A"} : Trace{};
        EXPECT_EQ(seen, expected);
        engine.destroy(a);
        engine.destroy(b);
        // Destruction takes effect at the end of a frame, so one more has to run before the next
        // case puts its own pair in the same place.
        steps();
    }
}

// Pairs of every kind of shape, turned and offset, decide contact exactly: touching counts,
// a hair apart does not, and an edge or corner reaches only as far as it really does.
TEST_F(PhysicsTest, ContactBetweenEveryPairOfShapesIsExact) {
    using Shape = std::function<void(wp::Collider&)>;
    const auto capsule = [](float r, float h) -> Shape {
        return [=](wp::Collider& c) { wp::Collider::make_capsule(c, r, h, {}, true); };
    };
    // A capsule stands along Y, so a quarter turn about Z lays it along X. Its reach in y is then
    // its radius alone.
    const glm::quat flat = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1));
    const glm::quat turned = glm::angleAxis(glm::radians(45.0f), glm::vec3(0, 1, 0));
    // Rolled by 45 degrees, the box turns a flat face to the other box's edge. That edge is 0.707
    // from its centre and the face 0.5 from its own, so contact ends at 1.207 along the diagonal.
    // The two cases sit 0.01 to either side of that.
    const glm::quat rolled = glm::angleAxis(glm::radians(45.0f), glm::vec3(0, 0, 1));
    const float diagonal = std::sqrt(2.0f) * 0.5f;  // corner of a turned unit box
    struct Case {
        const char* what;
        Shape a;
        Shape b;
        glm::vec3 b_position;
        glm::quat b_rotation;
        bool contact;
    };
    // glm's quaternion constructor takes w first, so this is the identity.
    const glm::quat none(1, 0, 0, 0);
    // The sphere cases need the true distance to the corner at (1, 1): from (1.4, 1.4) it is 0.57,
    // beyond the radius of 0.5, and from (1.3, 1.3) it is 0.42. A capsule of height 3 ends at 1.5,
    // so one lying across it touches at exactly 1.5 + 0.5 = 2.
    const Case cases[] = {
        {"boxes face to face", box({2, 1, 1}, true), box({1, 1, 1}), {1.5f, 0, 0}, none, true},
        {"boxes a hair apart", box({2, 1, 1}, true), box({1, 1, 1}), {1.51f, 0, 0}, none, false},
        {"turned box's corner reaches",
         box({1, 1, 1}, true),
         box({1, 1, 1}),
         {0.5f + diagonal - 0.01f, 0, 0},
         turned,
         true},
        {"turned box's corner falls short",
         box({1, 1, 1}, true),
         box({1, 1, 1}),
         {0.5f + diagonal + 0.01f, 0, 0},
         turned,
         false},
        // Off a box's edge a turned box is parted by its own face, not by either box's
        // bounds along the axes.
        {"turned box by a box's edge, touching", box({1, 1, 1}, true), box({1, 1, 1}),
         glm::vec3(0.5f + diagonal - 0.01f, 0.5f + diagonal - 0.01f, 0) * diagonal, rolled, true},
        {"turned box by a box's edge, apart", box({1, 1, 1}, true), box({1, 1, 1}),
         glm::vec3(0.5f + diagonal + 0.01f, 0.5f + diagonal + 0.01f, 0) * diagonal, rolled, false},
        {"sphere at a box corner, apart",
         box({2, 2, 2}, true),
         sphere(0.5f),
         {1.4f, 1.4f, 0},
         none,
         false},
        {"sphere at a box corner, touching",
         box({2, 2, 2}, true),
         sphere(0.5f),
         {1.3f, 1.3f, 0},
         none,
         true},
        {"capsules side by side", capsule(0.5f, 3), capsule(0.5f, 3), {1.0f, 0.7f, 0}, none, true},
        {"capsules a hair apart", capsule(0.5f, 3), capsule(0.5f, 3), {1.01f, 0, 0}, none, false},
        {"capsule lying across a capsule's end",
         capsule(0.5f, 3),
         capsule(0.5f, 3),
         {0, 2.0f, 0},
         flat,
         true},
        {"capsule lying just above a capsule",
         capsule(0.5f, 3),
         capsule(0.5f, 3),
         {0, 2.02f, 0},
         flat,
         false},
        {"sphere on a capsule's end", capsule(0.5f, 3), sphere(0.5f), {0, 2.0f, 0}, none, true},
        {"sphere past a capsule's end", capsule(0.5f, 3), sphere(0.5f), {0, 2.02f, 0}, none, false},
        {"capsule beside a box", box({1, 1, 1}, true), capsule(0.5f, 3), {0.99f, 0, 0}, none, true},
        {"capsule off a box", box({1, 1, 1}, true), capsule(0.5f, 3), {1.1f, 0, 0}, none, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        wp::GameObject* a = body("A", {0, 0, 0}, c.a);
        // Built by hand because body() takes no rotation. Position and rotation are set before the
        // collider is added, as they are in body().
        wp::GameObject* b = engine.create_object("B");
        b->transform().set_position(c.b_position);
        b->transform().set_rotation(c.b_rotation);
        b->add_component_with<wp::Collider>(c.b);
        b->add_component<Probe>(&trace, "B");
        const Trace expected = c.contact ? Trace{"A enter B", "B enter A"} : Trace{};
        EXPECT_EQ(steps(), expected);
        engine.destroy(a);
        engine.destroy(b);
        // Lets the destroyed pair leave the world, so that the next case finds nothing at the
        // origin but its own A.
        steps();
    }
}

// Solids pair only with triggers; a collider that becomes a trigger, or stops being one,
// pairs accordingly from the next step.
TEST_F(PhysicsTest, AColliderThatBecomesATriggerPairsWithSolidsFromTheNextStep) {
    wp::GameObject* den = body("Den", {0, 0, 0}, sphere(1));
    body("Fox", {0.5f, 0, 0}, sphere(0.5f));
    // The two overlap from the start, 0.5 apart with radii of 1 and 0.5, but neither is a trigger,
    // so there is nothing to report.
    EXPECT_TRUE(steps().empty());
    // Written straight to the field, with no call to announce it: the next step has to notice the
    // change by itself.
    den->get_component<wp::Collider>()->is_trigger = true;
    EXPECT_EQ(steps(), (Trace{"Den enter Fox", "Fox enter Den"}));
    EXPECT_EQ(steps(), (Trace{"Den stay Fox", "Fox stay Den"}));
    den->get_component<wp::Collider>()->is_trigger = false;
    // Neither object has moved. The pair ends because no trigger is left in it, and that counts as
    // an exit like any other.
    EXPECT_EQ(steps(), (Trace{"Den exit Fox", "Fox exit Den"}));
    EXPECT_TRUE(steps(2).empty());
}

// Every way a collider's world place can change reaches the collision world, for the next
// step and for a query in the same frame.
TEST_F(PhysicsTest, CollidersFollowMovesThroughParentsNewParentsAndTheirOwnFields) {
    body("Den", {0, 0, 0}, sphere(1, true));
    wp::GameObject* herd = engine.create_object("Herd");
    wp::GameObject* far = engine.create_object("Far");
    far->transform().set_position({0, 0, 50});
    wp::GameObject* fox = engine.create_object("Fox", herd);
    fox->add_component_with<wp::Collider>(sphere(0.5f));
    fox->add_component<Probe>(&trace, "Fox");
    wp::Collider* collider = fox->get_component<wp::Collider>();
    // Den sits at the origin and is counted too, so 1 means that Fox is away and 2 that it is
    // there. It is asked before each step, which shows that a query does not wait for the
    // collision step to see a move.
    const auto seen_at_den = [] {
        std::array<wp::Collider*, 4> found{};
        return wp::Physics::overlap_sphere({0, 0, 0}, 1.0f, found);
    };
    EXPECT_EQ(steps(), (Trace{"Den enter Fox", "Fox enter Den"}));

    herd->transform().set_position({0, 0, 10});  // through the parent
    EXPECT_EQ(seen_at_den(), 1);  // the Den itself
    EXPECT_EQ(steps(), (Trace{"Den exit Fox", "Fox exit Den"}));
    herd->transform().set_position({0, 0, 0});
    EXPECT_EQ(seen_at_den(), 2);
    EXPECT_EQ(steps(), (Trace{"Den enter Fox", "Fox enter Den"}));

    // Keeping the local pose moves Fox to Far's place at z = 50, although nothing has written to
    // Fox's own transform.
    fox->set_parent(far, false);  // same local pose, new world pose
    EXPECT_EQ(seen_at_den(), 1);
    EXPECT_EQ(steps(), (Trace{"Den exit Fox", "Fox exit Den"}));

    // Cancels the parent's 50, which puts the collider back at the origin while the object stays
    // where it is.
    collider->center = {0, 0, -50};  // its own fields, with no transform write
    EXPECT_EQ(seen_at_den(), 2);
    EXPECT_EQ(steps(), (Trace{"Den enter Fox", "Fox enter Den"}));
    // Both fields have to arrive. The centre goes to z = 1.5 and the reach becomes 1 + 0.1 = 1.1,
    // so they part; with the old radius of 0.5 the spheres would still touch at exactly 1.5.
    collider->radius = 0.1f;
    collider->center = {0, 0, -48.5f};
    EXPECT_EQ(steps(), (Trace{"Den exit Fox", "Fox exit Den"}));
    EXPECT_EQ(log.error_count(), 0);
}

TEST_F(PhysicsTest, EveryRunningComponentOfBothObjectsHearsWithTheOtherCollider) {
    wp::GameObject* den = body("Den", {0, 0, 0}, sphere(1, true));
    auto* second = den->add_component<Probe>(&trace, "Den2");
    auto* asleep = den->add_component<Probe>(&trace, "Den3");
    // Disabled before the first step, so a "Den3" line in the trace would mean that a component
    // which is not running was called.
    asleep->set_enabled(false);
    wp::GameObject* fox = body("Fox", {0.5f, 0, 0}, sphere(0.5f));

    // The listeners of one object are called in the order they were added, and all of Den's come
    // before Fox's.
    EXPECT_EQ(steps(), (Trace{"Den enter Fox", "Den2 enter Fox", "Fox enter Den"}));
    ASSERT_EQ(second->others.size(), 1u);
    // A hook receives the collider of the other object, not its own, and it is the very component
    // and not a copy.
    EXPECT_EQ(second->others[0], fox->get_component<wp::Collider>());
    ASSERT_EQ(fox->get_component<Probe>()->others.size(), 1u);
    EXPECT_EQ(fox->get_component<Probe>()->others[0], den->get_component<wp::Collider>());
    EXPECT_EQ(second->others[0]->tag(), "Untagged");
}

// A creature's own trigger (on it or a child) never reports the creature's own body.
TEST_F(PhysicsTest, CollidersOfOneObjectOrItsChildrenNeverPair) {
    wp::GameObject* wolf = body("Wolf", {0, 0, 0}, sphere(0.5f));
    // A second collider on the same object. It fully covers the solid one, and the trigger on the
    // child below covers both, so three overlapping shapes must stay silent.
    wolf->add_component_with<wp::Collider>(sphere(1, true));
    wp::GameObject* jaw = engine.create_object("Jaw", wolf);
    jaw->add_component_with<wp::Collider>(sphere(1, true));
    jaw->add_component<Probe>(&trace, "Jaw");
    EXPECT_TRUE(steps().empty());

    // At 1.2 m Hare is within reach of both triggers (1 + 0.5) and makes a separate pair with
    // each, so it hears two enters, one from Wolf and one from Jaw.
    body("Hare", {1.2f, 0, 0}, sphere(0.5f));
    EXPECT_EQ(steps(),
              (Trace{"Wolf enter Hare", "Hare enter Wolf", "Jaw enter Hare", "Hare enter Jaw"}));
}

// The pairs of one step come in the order the colliders started running, whatever their
// places, so headless runs repeat exactly.
TEST_F(PhysicsTest, HooksFollowTheOrderCollidersStartedRunning) {
    body("Z", {0.6f, 0, 0}, sphere(0.5f));
    body("Y", {-0.6f, 0, 0}, sphere(0.5f));
    body("X", {0, 0, 0.6f}, sphere(0.5f));
    wp::GameObject* den = engine.create_object("Den");
    // Den has no Probe, so each pair leaves a single line in the trace.
    den->add_component_with<wp::Collider>(sphere(0.5f, true));
    const Trace seen = steps();
    // Sorting by name would put X first and sorting by x position would put Y first; the order
    // they were created in is the one that gives Z, Y, X.
    EXPECT_EQ(seen, (Trace{"Z enter Den", "Y enter Den", "X enter Den"}));
}

TEST_F(PhysicsTest, ExitIsReportedWhenAColliderStopsRunning) {
    enum class Stop { DisableCollider, DeactivateObject, DestroyObject };
    for (const Stop how : {Stop::DisableCollider, Stop::DeactivateObject, Stop::DestroyObject}) {
        SCOPED_TRACE(static_cast<int>(how));
        wp::GameObject* den = body("Den", {0, 0, 0}, sphere(1, true));
        wp::GameObject* fox = body("Fox", {0.5f, 0, 0}, sphere(0.5f));
        steps();
        std::string seen;  // what the handler could read of `other` when told
        // Reads through `other` inside the hook, since what is left of the other object at that
        // moment depends on how it was stopped. game_object() has to be checked, as it is null
        // once the object is destroyed.
        fox->get_component<Probe>()->react = [&](Probe&, const std::string& hook,
                                                 wp::Collider& other) {
            if (hook == "exit") seen = other.game_object() ? other.game_object()->name() : "gone";
        };

        trace.clear();
        switch (how) {
            case Stop::DisableCollider:
                // No step runs before the trace is compared: the exit is reported from within
                // set_enabled() itself.
                den->get_component<wp::Collider>()->set_enabled(false);
                // A collider turned off alone leaves its object's other components listening.
                EXPECT_EQ(trace, (Trace{"Den exit Fox", "Fox exit Den"}));
                EXPECT_EQ(seen, "Den");
                break;
            case Stop::DeactivateObject:
                den->set_active(false);
                // Den's own Probe stops with its object, so Fox alone is told. The name can still
                // be read, because the object is inactive and not destroyed.
                EXPECT_EQ(trace, (Trace{"Fox exit Den"}));
                EXPECT_EQ(seen, "Den");
                break;
            case Stop::DestroyObject:
                engine.destroy(den);
                engine.run_frame(0);  // destroys at the frame's end, reports nothing yet
                EXPECT_TRUE(trace.empty());
                // By the time of the step the object is gone, so its name is empty. The collider
                // passed to the hook can still be asked and answers with a null object.
                EXPECT_EQ(steps(), (Trace{"Fox exit "}));
                EXPECT_EQ(seen, "gone");
                break;
        }
        EXPECT_TRUE(steps(2).empty());

        if (how != Stop::DestroyObject) {
            if (how == Stop::DisableCollider)
                den->get_component<wp::Collider>()->set_enabled(true);
            else
                den->set_active(true);
            // Stopping and starting again puts Den behind Fox in the order of joining, which swaps
            // the two lines compared with a first enter.
            EXPECT_EQ(steps(), (Trace{"Fox enter Den", "Den enter Fox"}));  // Den re-joined later
            engine.destroy(den);
        }
        // Fox's reaction holds a reference to `seen`, a local of this round, so Fox has to be gone
        // before the round ends. The step below completes the destruction.
        engine.destroy(fox);
        steps();
    }
    EXPECT_EQ(log.error_count(), 0);
}

// Stops another collider from its on_destroy, as a component that switches off a
// neighbour when it goes.
class StopsOnDestroy : public wp::Component {
public:
    // Keeps a plain pointer, so the target must still exist when this component is destroyed. In
    // the test it belongs to Fox, which outlives Keeper.
    explicit StopsOnDestroy(wp::Collider* target) : target_(target) {}
    void on_destroy() override { target_->set_enabled(false); }

private:
    wp::Collider* target_;
};

// While the engine tears objects down, no trigger handler runs: a collider stopped by a hook
// of that teardown, on an object that lives on, reports its exits at the next step as well.
TEST_F(PhysicsTest, ExitsOfCollidersStoppedDuringATeardownWaitForTheNextStep) {
    body("Den", {0, 0, 0}, sphere(1, true));
    wp::GameObject* fox = body("Fox", {0.5f, 0, 0}, sphere(0.5f));
    wp::GameObject* keeper = engine.create_object("Keeper");
    keeper->add_component<StopsOnDestroy>(fox->get_component<wp::Collider>());
    steps();
    trace.clear();
    engine.destroy(keeper);
    // The zero-length frame destroys Keeper at its end without a collision step, so an exit in the
    // trace now could have come only from the teardown itself.
    engine.run_frame(0);
    EXPECT_TRUE(trace.empty());
    // Fox still exists and only its collider was switched off, so both sides are told and both
    // names are intact.
    EXPECT_EQ(steps(), (Trace{"Den exit Fox", "Fox exit Den"}));
    EXPECT_TRUE(steps(2).empty());
    EXPECT_EQ(log.error_count(), 0);
}

TEST_F(PhysicsTest, HandlerThatDeactivatesItsOwnObjectMidStepLeavesAConsistentExit) {
    wp::GameObject* trap = body("Trap", {0, 0, 0}, sphere(1, true));
    body("Fox", {0.5f, 0, 0}, sphere(0.5f));
    body("Owl", {-0.5f, 0, 0}, sphere(0.5f));
    // Goes off at the first enter, with Trap's pair with Owl still to be reported in the same
    // step. Fox and Owl are both solid and make no pair of their own.
    trap->get_component<Probe>()->react = [](Probe& self, const std::string& hook, wp::Collider&) {
        if (hook == "enter") self.game_object()->set_active(false);
    };
    // Trap hears its first enter and goes; the others still hear the enter of this step,
    // then the exit, and nobody hears the gone trap again.
    EXPECT_EQ(steps(), (Trace{"Trap enter Fox", "Fox enter Trap", "Owl enter Trap", "Fox exit Trap",
                              "Owl exit Trap"}));
    EXPECT_TRUE(steps(2).empty());
    EXPECT_EQ(log.error_count(), 0);
}

TEST_F(PhysicsTest, HandlersMayDestroyDisableAndThrowWithoutBreakingTheStep) {
    wp::GameObject* trap = body("Trap", {0, 0, 0}, sphere(1, true));
    wp::GameObject* fox = body("Fox", {0.5f, 0, 0}, sphere(0.5f));
    wp::GameObject* owl = body("Owl", {-0.5f, 0, 0}, sphere(0.5f));
    trap->get_component<Probe>()->react = [&](Probe&, const std::string& hook,
                                              wp::Collider& other) {
        // The exits further on run through the same reaction. Returning here keeps the throw to a
        // single enter, which the error count of 1 relies on.
        if (hook != "enter") return;
        if (other.game_object() == fox) engine.destroy(fox);
        if (other.game_object() == owl) {
            // Stops at once, whereas destroy() above waits for the end of the frame. That is why
            // Owl's exits appear in this step and Fox's in the next. Throwing afterwards shows
            // that the exits are not lost along with the handler.
            owl->get_component<wp::Collider>()->set_enabled(false);
            throw std::runtime_error("bitten");
        }
    };
    // Fox is destroyed at the end of this frame; Owl stops at once.
    EXPECT_EQ(steps(), (Trace{"Trap enter Fox", "Fox enter Trap", "Trap enter Owl",
                              "Owl enter Trap", "Trap exit Owl", "Owl exit Trap"}));
    EXPECT_EQ(log.error_count(), 1);
    // The exception does not leave the step: it is logged with the name of the hook and of the
    // object whose handler threw.
    EXPECT_TRUE(log.has_error_containing("bitten (in on_trigger_enter of 'Trap')"));
    // Trap alone hears this one, from an object that no longer has a name.
    EXPECT_EQ(steps(), (Trace{"Trap exit "}));
    EXPECT_TRUE(steps(2).empty());
}

TEST_F(PhysicsTest, ColliderAddedAtRunTimeJoinsTheNextStep) {
    // The function builds the scene when it is loaded, and captures `this` to reach the trace. Fox
    // gets a Probe but no collider yet.
    engine.add_scene("Built", [this](wp::Scene& s) {
        wp::GameObject* den = s.create_object("Den");
        den->add_component_with<wp::Collider>(sphere(1, true));
        den->add_component<Probe>(&trace, "Den");
        wp::GameObject* fox = s.create_object("Fox");
        fox->transform().set_position({0.5f, 0, 0});
        fox->add_component<Probe>(&trace, "Fox");
    });
    engine.load_scene("Built");
    // Den's trigger covers Fox's position, yet an object without a collider takes part in nothing.
    EXPECT_TRUE(steps(2).empty());

    wp::GameObject* fox = engine.find_object("Fox");
    fox->add_component_with<wp::Collider>(sphere(0.5f));
    EXPECT_TRUE(wp::Physics::raycast({3, 0, 0}, {-1, 0, 0}, 10));  // queries see it at once
    EXPECT_EQ(steps(), (Trace{"Den enter Fox", "Fox enter Den"}));
}

TEST_F(PhysicsTest, RaycastReportsTheNearestHitWithinReachAndLayers) {
    wp::GameObject* near = body("Near", {0, 0, 5}, box({1, 1, 1}, true));
    wp::GameObject* far = body("Far", {0, 0, 10}, box({1, 1, 1}));
    far->set_layer(3);

    wp::RaycastHit hit;
    // The direction has length 2, while reach and distance still count in metres: the near face is
    // at 5 - 0.5 = 4.5, not at half of that.
    ASSERT_TRUE(wp::Physics::raycast({0, 0, 0}, {0, 0, 2}, 20, &hit));
    EXPECT_EQ(hit.collider, near->get_component<wp::Collider>());  // triggers count
    EXPECT_EQ(hit.terrain, nullptr);
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
    EXPECT_NEAR(hit.point.z, 4.5f, 1e-3f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);

    // The mask holds one bit per layer. With bit 3 alone the ray passes through Near and stops at
    // Far's face, 10 - 0.5 = 9.5.
    ASSERT_TRUE(wp::Physics::raycast({0, 0, 0}, {0, 0, 1}, 20, &hit, 1u << 3));
    EXPECT_EQ(hit.collider, far->get_component<wp::Collider>());
    EXPECT_NEAR(hit.distance, 9.5f, 1e-3f);

    // Just short of the face at 4.5. The next two lines get no hit for other reasons: a mask
    // without the layers of both boxes, and a direction of zero length.
    EXPECT_FALSE(wp::Physics::raycast({0, 0, 0}, {0, 0, 1}, 4.4f));
    EXPECT_FALSE(wp::Physics::raycast({0, 0, 0}, {0, 0, 1}, 20, nullptr, ~((1u << 0) | (1u << 3))));
    EXPECT_FALSE(wp::Physics::raycast({0, 0, 0}, {0, 0, 0}, 20));

    // Moved this frame, found where it went without a collision step in between.
    near->transform().set_position({0, 0, 2});
    ASSERT_TRUE(wp::Physics::raycast({0, 0, 0}, {0, 0, 1}, 20, &hit));
    EXPECT_NEAR(hit.distance, 1.5f, 1e-3f);
    near->set_active(false);
    // Deactivating takes effect at once for queries, so the ray now goes on to Far.
    ASSERT_TRUE(wp::Physics::raycast({0, 0, 0}, {0, 0, 1}, 20, &hit));
    EXPECT_EQ(hit.collider, far->get_component<wp::Collider>());

    // A query looks at its own layers only, and finds a body of those where it went, on the
    // layer it is on now, whatever queries on other layers came between.
    far->transform().set_position({0, 0, 3});
    // Asks on a layer where nothing is, after Far has moved. The move must not count as dealt with
    // by this query, or the next one would find Far at its old place.
    EXPECT_FALSE(wp::Physics::raycast({0, 0, 0}, {0, 0, 1}, 20, nullptr, 1u << 5));
    ASSERT_TRUE(wp::Physics::raycast({0, 0, 0}, {0, 0, 1}, 20, &hit, 1u << 3));
    EXPECT_NEAR(hit.distance, 2.5f, 1e-3f);
    far->set_layer(5);
    far->transform().set_position({0, 0, 6});
    // Far has changed layer and place since the last query. It must be missing from layer 3 and
    // found on layer 5, at 6 - 0.5 = 5.5.
    EXPECT_FALSE(wp::Physics::raycast({0, 0, 0}, {0, 0, 1}, 20, nullptr, 1u << 3));
    ASSERT_TRUE(wp::Physics::raycast({0, 0, 0}, {0, 0, 1}, 20, &hit, 1u << 5));
    EXPECT_NEAR(hit.distance, 5.5f, 1e-3f);
}

TEST_F(PhysicsTest, SphereCastListsStartOverlapsThenNearestHitsUpToTheBuffer) {
    // Registered out of distance order, so sorting is the cast's doing.
    wp::GameObject* s9 = body("At9", {9, 0, 0}, sphere(0.5f));
    wp::GameObject* s6 = body("At6", {6, 0, 0}, box({1, 1, 1}));
    // Sits 0.3 off the line of the cast. The two radii make 1, so contact comes at 3 - sqrt(1 -
    // 0.09), about 2.05, and not at 2.
    wp::GameObject* s3 = body("At3", {3, 0.3f, 0}, sphere(0.5f, true));
    // Already overlaps the cast sphere at the start, 0.3 away with radii of 0.5 each.
    wp::GameObject* start = body("Start", {0.3f, 0, 0}, sphere(0.5f));
    // 4 m off the line where 1 m would be needed, so it must not turn up in any of the lists.
    body("Aside", {5, 4, 0}, sphere(0.5f));
    s6->set_layer(2);

    std::array<wp::RaycastHit, 3> three;
    // Four colliders lie in the way and the buffer holds three, so the farthest one has to be left
    // out, even though At9 was registered first.
    ASSERT_EQ(wp::Physics::sphere_cast_non_alloc({0, 0, 0}, 0.5f, {1, 0, 0}, 20, three), 3);
    EXPECT_EQ(three[0].collider, start->get_component<wp::Collider>());
    EXPECT_EQ(three[0].distance, 0.0f);
    // An overlap at the start has no surface travelled to. Its distance is exactly 0 and its
    // normal points from the collider back to the sphere, here towards -x.
    EXPECT_NEAR(three[0].normal.x, -1.0f, 1e-5f);
    EXPECT_EQ(three[1].collider, s3->get_component<wp::Collider>());
    EXPECT_NEAR(three[1].distance, 3 - std::sqrt(1 - 0.09f), 2e-2f);
    EXPECT_EQ(three[2].collider, s6->get_component<wp::Collider>());
    // The box face is at 5.5 and the sphere stops a radius short of it, at 5. At9 below works out
    // the same way: 9 - 0.5 - 0.5 = 8.
    EXPECT_NEAR(three[2].distance, 5.0f, 2e-2f);
    EXPECT_NEAR(three[2].normal.x, -1.0f, 1e-2f);

    std::array<wp::RaycastHit, 10> ten;
    ASSERT_EQ(wp::Physics::sphere_cast_non_alloc({0, 0, 0}, 0.5f, {1, 0, 0}, 20, ten), 4);
    EXPECT_EQ(ten[3].collider, s9->get_component<wp::Collider>());
    EXPECT_NEAR(ten[3].distance, 8.0f, 2e-2f);

    // Reach and layers.
    EXPECT_EQ(wp::Physics::sphere_cast_non_alloc({0, 0, 0}, 0.5f, {1, 0, 0}, 7.5f, ten), 3);
    ASSERT_EQ(wp::Physics::sphere_cast_non_alloc({0, 0, 0}, 0.5f, {1, 0, 0}, 20, ten, ~(1u << 2)),
              3);
    EXPECT_EQ(ten[2].collider, s9->get_component<wp::Collider>());
    // An empty buffer leaves no room for a hit, so the count is 0 with four colliders in the way.
    EXPECT_EQ(wp::Physics::sphere_cast_non_alloc({0, 0, 0}, 0.5f, {1, 0, 0}, 20, {}), 0);
}

TEST_F(PhysicsTest, OverlapSphereFindsTouchingCollidersInJoinOrder) {
    // The near face is at 1.5 - 0.5 = 1, exactly on the query sphere, so this one also checks that
    // touching counts.
    wp::GameObject* b = body("B", {1.5f, 0, 0}, box({1, 1, 1}));
    wp::GameObject* a = body("A", {-1.0f, 0, 0}, sphere(0.5f, true));
    body("Far", {4, 0, 0}, sphere(0.5f));

    std::array<wp::Collider*, 4> found{};
    ASSERT_EQ(wp::Physics::overlap_sphere({0, 0, 0}, 1.0f, found), 2);
    // B comes first although A lies nearer: the order is that of joining, not of distance as in a
    // cast.
    EXPECT_EQ(found[0], b->get_component<wp::Collider>());
    EXPECT_EQ(found[1], a->get_component<wp::Collider>());
    std::array<wp::Collider*, 1> one{};
    // The result is the number of entries written, not the number of colliders touched, which
    // would be 2.
    EXPECT_EQ(wp::Physics::overlap_sphere({0, 0, 0}, 1.0f, one), 1);
    EXPECT_EQ(wp::Physics::overlap_sphere({0, 0, 0}, 1.0f, found, 1u << 5), 0);
}

TEST_F(PhysicsTest, FitBoxToBoundsCoversVisualsOfTheTree) {
    wp::GameObject* deer = engine.create_object("Deer");
    deer->add_component_with<wp::Visual>([](wp::Visual& v) {
        v.size = {1, 1, 2};
        v.offset = {0, 0.5f, 0};
    });
    wp::GameObject* head = engine.create_object("Head", deer);
    head->transform().set_local_position({0, 1, 1});
    head->transform().set_local_scale(glm::vec3(2));
    head->add_component_with<wp::Visual>([](wp::Visual& v) { v.size = {0.5f, 0.5f, 0.5f}; });
    auto* box_collider = deer->add_component<wp::Collider>();
    box_collider->fit_box_to_bounds();
    EXPECT_EQ(box_collider->shape, wp::ColliderShape::Box);
    // Body spans y 0..1, z -1..1; the head (scaled 2) spans y 0.5..1.5, z 0.5..1.5.
    EXPECT_NEAR(box_collider->size.x, 1.0f, 1e-5f);
    // The two y spans join into 0..1.5, so the size is 1.5 and the centre 0.75. In the same way z
    // covers -1..1.5, which gives 2.5 and 0.25.
    EXPECT_NEAR(box_collider->size.y, 1.5f, 1e-5f);
    EXPECT_NEAR(box_collider->size.z, 2.5f, 1e-5f);
    EXPECT_NEAR(box_collider->center.y, 0.75f, 1e-5f);
    EXPECT_NEAR(box_collider->center.z, 0.25f, 1e-5f);

    // With no visual on the object or below it there is nothing to measure. The box becomes a unit
    // cube, and the size set beforehand is replaced.
    auto* bare = engine.create_object("Rock")->add_component<wp::Collider>();
    bare->size = {3, 3, 3};
    bare->fit_box_to_bounds();
    EXPECT_EQ(bare->size, glm::vec3(1));
}

// Terrain ------------------------------------------------------------------------------------

class TerrainTest : public PhysicsTest {
protected:
    // With the default 33 samples the heights are 2 m apart along x and 1 m along z. The rectangle
    // is centred on `position`, so at x = 10 it spans -22 to 42.
    wp::Terrain* ground(glm::vec3 position, uint32_t seed = 7, int resolution = 33) {
        wp::GameObject* o = engine.create_object("Ground");
        o->transform().set_position(position);
        return o->add_component_with<wp::Terrain>([=](wp::Terrain& t) {
            t.size_x = 64;
            t.size_z = 32;
            t.resolution = resolution;
            t.relief = 4;
            t.seed = seed;
        });
    }
};

TEST_F(TerrainTest, HeightsAreSmoothBoundedAndRepeatableBySeed) {
    wp::Terrain* t = ground({10, 2, -5});
    // Start values outside the possible range, so the first sample replaces both.
    float low = 1e9f;
    float high = -1e9f;
    float prev = t->height_at(-22, 0);
    float biggest_step = 0;
    for (float x = -22; x <= 42; x += 0.05f) {  // the whole width at z = 0, past both edges
        const float h = t->height_at(x, 0);
        biggest_step = std::max(biggest_step, std::abs(h - prev));
        low = std::min(low, h);
        high = std::max(high, h);
        prev = h;
    }
    // Continuous: 5 cm steps never jump (rolling hills rise well under 2 m per metre).
    EXPECT_LT(biggest_step, 0.1f);
    // The object stands at y = 2 and the relief is 4, so world heights lie between 2 and 6. The
    // stored heights below leave out the object's position and run from exactly 0 to the full
    // relief.
    EXPECT_GE(low, 2.0f);
    EXPECT_LE(high, 6.0f + 1e-4f);
    const auto [lo, hi] = std::minmax_element(t->heights().begin(), t->heights().end());
    EXPECT_FLOAT_EQ(*lo, 0.0f);
    EXPECT_FLOAT_EQ(*hi, 4.0f);
    // Outside the rectangle the edge height holds.
    EXPECT_FLOAT_EQ(t->height_at(-100, 3), t->height_at(-22, 3));

    const std::vector<float> first = t->heights();
    t->generate();
    // Compared for exact equality: the same seed has to give the same numbers again, while seed 8
    // below must give others.
    EXPECT_EQ(t->heights(), first);
    EXPECT_NE(ground({0, 0, 0}, 8)->heights(), first);
}

TEST_F(TerrainTest, TrianglesCoverTheGridFacingUpOnTheHeights) {
    wp::Terrain* t = ground({10, 2, -5}, 7, 9);
    // The arrays are not empty beforehand, so the test can tell whether triangles() appends to
    // them or overwrites them.
    std::vector<glm::vec3> vertices{glm::vec3(0)};  // one obstacle vertex already there
    std::vector<int> indices{0, 0, 0};
    t->triangles(vertices, indices);
    ASSERT_EQ(vertices.size(), 1u + 9 * 9);
    // 9 samples a side make 8 * 8 cells of two triangles each, 384 indices after the three already
    // there.
    ASSERT_EQ(indices.size(), 3u + 8 * 8 * 2 * 3);
    for (size_t i = 3; i < indices.size(); i += 3) {
        // New triangles must count their vertices from behind the old one. An index of 0 would
        // point at the vertex that was there before.
        ASSERT_GE(indices[i], 1);
        const glm::vec3 a = vertices[static_cast<size_t>(indices[i])];
        const glm::vec3 b = vertices[static_cast<size_t>(indices[i + 1])];
        const glm::vec3 c = vertices[static_cast<size_t>(indices[i + 2])];
        // A positive y in the cross product means that the corners wind so that the triangle faces
        // up.
        ASSERT_GT(glm::cross(b - a, c - a).y, 0.0f) << "triangle " << i / 3;
    }
    for (size_t v = 1; v < vertices.size(); ++v)
        ASSERT_NEAR(vertices[v].y, t->height_at(vertices[v].x, vertices[v].z), 1e-4f);
    // The first vertex is the corner with the lowest x and z in world coordinates, and the last
    // one lies on the opposite edge in x.
    EXPECT_FLOAT_EQ(vertices[1].x, 10 - 32);
    EXPECT_FLOAT_EQ(vertices[1].z, -5 - 16);
    EXPECT_FLOAT_EQ(vertices.back().x, 10 + 32);
}

TEST_F(TerrainTest, RaycastDownHitsTheGroundAndActiveIsTheLatestRunning) {
    wp::Terrain* t = ground({10, 2, -5});
    // The middle of the terrain and two points well away from it, the last one 4 m from the edge
    // at x = 42 and 2 m from the one at z = -21.
    for (const glm::vec2 xz : {glm::vec2(10, -5), glm::vec2(-15, 7), glm::vec2(38, -19)}) {
        wp::RaycastHit hit;
        ASSERT_TRUE(wp::Physics::raycast({xz.x, 50, xz.y}, {0, -1, 0}, 100, &hit));
        EXPECT_EQ(hit.terrain, t);
        EXPECT_EQ(hit.collider, nullptr);
        EXPECT_NEAR(hit.point.y, t->height_at(xz.x, xz.y), 0.1f);
        EXPECT_GT(hit.normal.y, 0.5f);
    }
    // A mask of all layers but 0 finds nothing, so the terrain obeys layers just as colliders do.
    EXPECT_FALSE(wp::Physics::raycast({10, 50, -5}, {0, -1, 0}, 100, nullptr, ~1u));
    EXPECT_FALSE(wp::Physics::raycast({100, 50, -5}, {0, -1, 0}, 100));  // beyond the edge
    // Sphere casts and overlaps look for colliders only.
    std::array<wp::Collider*, 2> found{};
    EXPECT_EQ(wp::Physics::overlap_sphere({10, t->height_at(10, -5), -5}, 2, found), 0);

    EXPECT_EQ(wp::Terrain::find(), t);
    wp::Terrain* second = ground({300, 0, 0});
    EXPECT_EQ(wp::Terrain::find(), second);
    // The latest terrain drops out when it is disabled, and the earlier one, which has been
    // running all along, is found again.
    second->set_enabled(false);
    EXPECT_EQ(wp::Terrain::find(), t);

    // New heights move the ground shape with them.
    t->relief = 0;
    // Changing the field alone does not rebuild the heights; generate() does. With no relief the
    // ground is flat at the object's own height of 2, which the ray below must meet.
    t->generate();
    wp::RaycastHit hit;
    ASSERT_TRUE(wp::Physics::raycast({0, 50, 0}, {0, -1, 0}, 100, &hit));
    EXPECT_NEAR(hit.point.y, 2.0f, 1e-3f);
    EXPECT_EQ(log.error_count(), 0);
}

TEST_F(TerrainTest, BadFieldsAreClampedWithAnErrorLine) {
    wp::GameObject* o = engine.create_object("Ground");
    auto* t = o->add_component_with<wp::Terrain>([](wp::Terrain& t) {
        t.resolution = 1;
        t.size_x = -3;
    });
    // One sample would leave no gap to interpolate across, so the count is raised to 2. This and
    // the negative size are reported separately, hence two errors.
    EXPECT_EQ(t->sample_count(), 2);
    EXPECT_EQ(log.error_count(), 2);
    // Heights still have to come out as numbers after the clamping; a size or spacing of zero
    // could turn them into infinity or NaN.
    EXPECT_TRUE(std::isfinite(t->height_at(0, 0)));
}

}  // namespace
