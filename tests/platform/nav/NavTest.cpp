// The navigation mesh (build, nearest points, paths), its crowd, and NavAgent.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "platform/engine/engine.h"
#include "platform/nav/nav_agent.h"
#include "platform/nav/nav_mesh.h"
#include "platform/physics/terrain.h"
#include "platform/store/debug_log.h"
#include "support/Frame.h"
#include "support/NavGeometry.h"

namespace {

// GoogleTest builds a new fixture for each test, so every test has its own engine and log. The
// mesh is not a member: it is reached through the static NavMesh::current(), and the first test
// counts on finding it unbuilt. `log` is declared after `engine`, so it starts after the engine is
// up and goes before the engine is torn down.
class NavMeshTest : public ::testing::Test {
protected:
    // Passes no settings, so the mesh is built with the defaults; the return value is the
    // builder's verdict, which tests of refused geometry read.
    bool build(const NavGeometry& g) { return mesh().build(g.vertices, g.indices); }
    wp::NavMesh& mesh() { return wp::NavMesh::current(); }

    wp::Engine engine;
    wp::LogCapture log;
};

TEST_F(NavMeshTest, SamplePositionFindsNothingBeforeABuild) {
    EXPECT_FALSE(mesh().ready());
    EXPECT_FALSE(mesh().sample_position({0, 0, 0}, 100));
    std::vector<glm::vec3> corners;
    EXPECT_FALSE(mesh().find_path({0, 0, 0}, {1, 0, 1}, corners));
    // With no mesh there is no crowd to join either: -1 stands for "no agent". The error count
    // below shows that asking too early is an ordinary answer and not a logged mistake.
    EXPECT_EQ(mesh().add_agent({0, 0, 0}, {}), -1);
    EXPECT_EQ(log.error_count(), 0);
}

TEST_F(NavMeshTest, SamplePositionIsASphereAroundThePoint) {
    ASSERT_TRUE(build(NavGeometry().square(-20, -20, 20, 20)));
    ASSERT_TRUE(mesh().ready());
    struct Case {
        glm::vec3 point;
        float distance;
        bool found;
    };
    // The square's walkable edge lies half an agent radius in from x = 20.
    const Case cases[] = {
        {{0, 3, 0}, 5, true},  // above the ground
        {{0, 3, 0}, 2, false},  // the ground is 3 m below: too far
        {{0, -1, 0}, 2, true},  // below counts too
        {{4, 2.5f, 4}, 3, true},  // a point anywhere over the square
        {{23, 0, 0}, 5, true},  // beside the square
        {{23, 0, 0}, 3, false},  //   but more than 3 m from its edge
        {{23, 4, 0}, 5, false},  // within the search box, outside the sphere
    };
    // The last case separates a sphere from a box. From {23, 4, 0} to x = 20 is 3 m across and 4 m
    // down, exactly 5 m, and the walkable edge lies further in, so the distance passes 5 although
    // neither axis does.
    for (const Case& c : cases) {
        const auto at = mesh().sample_position(c.point, c.distance);
        EXPECT_EQ(at.has_value(), c.found)
            << c.point.x << "," << c.point.y << "," << c.point.z << " within " << c.distance;
        if (at) {
            // The height gets a wide tolerance because the mesh approximates the ground; the
            // distance below is checked without one, since the limit must hold for the very point
            // returned.
            EXPECT_NEAR(at->y, 0, 0.3f);
            EXPECT_LE(glm::distance(*at, c.point), c.distance);
        }
    }
}

TEST_F(NavMeshTest, NoPathJoinsTwoIslands) {
    ASSERT_TRUE(build(NavGeometry().square(-30, -10, -10, 10).square(10, -10, 30, 10)));
    std::vector<glm::vec3> corners;
    // A path inside the first island has to work first. It also leaves corners in the vector for
    // the failing search further down.
    EXPECT_TRUE(mesh().find_path({-25, 0, -5}, {-15, 0, 5}, corners));
    // The second island is on the mesh, so the failure that follows comes from the 20 m gap and
    // not from a missing end point.
    EXPECT_TRUE(mesh().sample_position({20, 0, 0}, 1));
    EXPECT_FALSE(mesh().find_path({-20, 0, 0}, {20, 0, 0}, corners));
    // The vector was last filled by the successful search, so finding it empty proves that a
    // failed search clears its output.
    EXPECT_TRUE(corners.empty());
    // The gap between them is off the mesh.
    EXPECT_FALSE(mesh().find_path({-20, 0, 0}, {0, 0, 0}, corners));
}

TEST_F(NavMeshTest, PathGoesAroundABox) {
    // A rock 4 m wide and 2 m tall in the middle of a 40 m square.
    ASSERT_TRUE(build(NavGeometry().square(-20, -20, 20, 20).box({-2, 0, -2}, {2, 2, 2})));
    // The rock reaches 2 m to each side and its top is 2 m up, so a radius of 1 m from the centre
    // gets to neither the ground beside it nor the surface on top.
    EXPECT_FALSE(mesh().sample_position({0, 0, 0}, 1)) << "the rock's footprint is not ground";

    std::vector<glm::vec3> corners;
    ASSERT_TRUE(mesh().find_path({-10, 0, 0}, {10, 0, 0}, corners));
    // Two corners would be the straight line from x = -10 to x = 10, right through the rock. Going
    // around takes at least one turn between the ends, hence three.
    ASSERT_GE(corners.size(), 3u);
    EXPECT_NEAR(ground_distance(corners.front(), {-10, 0, 0}), 0, 0.1f);
    EXPECT_NEAR(ground_distance(corners.back(), {10, 0, 0}), 0, 0.1f);
    // Every leg stays outside the rock (grown by the agent radius, less a margin).
    for (size_t i = 0; i + 1 < corners.size(); ++i) {
        // Dividing by 20 gives 21 sample points, both ends of the leg included. A point is inside
        // the rock only when x and z are both within 2.2, so one at x = 0, z = 2.3 passes.
        for (int s = 0; s <= 20; ++s) {
            const glm::vec3 p = corners[i] + (corners[i + 1] - corners[i]) * (s / 20.0f);
            EXPECT_FALSE(std::abs(p.x) < 2.2f && std::abs(p.z) < 2.2f)
                << "leg " << i << " crosses the rock at " << p.x << "," << p.z;
        }
    }
}

TEST_F(NavMeshTest, GroundWoundEitherWayIsWalkable) {
    NavGeometry down;  // the same square, facing down
    // The first three corners give the edges (20, 0, 0) and (20, 0, 20), whose cross product is
    // (0, -400, 0): it points down, the opposite of what a floor would normally have.
    down.quad({-10, 0, -10}, {10, 0, -10}, {10, 0, 10}, {-10, 0, 10});
    ASSERT_TRUE(build(down));
    EXPECT_TRUE(mesh().sample_position({0, 0, 0}, 0.5f));
    // A slope steeper than agent_max_slope is not ground, whichever way it faces.
    NavGeometry steep;
    // The quad climbs 20 m over 10 m of z, about 63 degrees. It is the whole geometry, so with no
    // walkable surface left the build itself fails.
    steep.quad({0, 0, 0}, {0, 20, 10}, {10, 20, 10}, {10, 0, 0});
    EXPECT_FALSE(build(steep));
}

TEST_F(NavMeshTest, BadGeometryIsRefusedAndTheOldMeshStays) {
    ASSERT_TRUE(build(NavGeometry().square(-10, -10, 10, 10)));
    // Kept to compare after the refused builds: an equal number shows that the mesh is still the
    // same build, where ready() alone could not tell it from a replacement.
    const unsigned generation = mesh().generation();
    NavGeometry wall;
    wall.quad({0, 0, 0}, {0, 3, 0}, {0, 3, 5}, {0, 0, 5});
    NavGeometry bad_index = NavGeometry().square(0, 0, 5, 5);
    // Only one index is spoiled, so the rest of the square stays valid and the refusal has a
    // single cause. The copy below loses one index instead, which leaves a count that three does
    // not divide.
    bad_index.indices[2] = 7;
    NavGeometry ragged = NavGeometry().square(0, 0, 5, 5);
    ragged.indices.pop_back();
    struct Case {
        const char* what = "";
        NavGeometry geometry;
    };
    const Case cases[] = {{"nothing", {}},
                          {"an index past the vertices", bad_index},
                          {"a partial triangle", ragged},
                          {"only a wall", wall}};
    for (const Case& c : cases) {
        // Cleared in every round, so the count of 1 below belongs to this case alone and a second
        // line for the same failure would be noticed.
        log.clear();
        EXPECT_FALSE(build(c.geometry)) << c.what;
        EXPECT_EQ(log.error_count(), 1) << c.what;
        EXPECT_TRUE(log.has_error_containing("navigation mesh")) << c.what;
    }
    EXPECT_TRUE(mesh().ready());
    EXPECT_EQ(mesh().generation(), generation);
    EXPECT_TRUE(mesh().sample_position({0, 0, 0}, 1));
}

TEST_F(NavMeshTest, TheCrowdHoldsAsManyAgentsAsTheBuildAsks) {
    const NavGeometry ground = NavGeometry().square(-10, -10, 10, 10);
    wp::NavBuildSettings settings;
    settings.max_agents = 3;
    ASSERT_TRUE(mesh().build(ground.vertices, ground.indices, settings));
    EXPECT_EQ(mesh().max_agents(), 3);
    // The agents go to x = 0, 2 and 4, all inside the square, so only the limit of the crowd can
    // turn away the fourth one below.
    for (int i = 0; i < 3; ++i) EXPECT_GE(mesh().add_agent({i * 2.0f, 0, 0}, {}), 0);
    EXPECT_EQ(mesh().add_agent({-5, 0, 0}, {}), -1);
    EXPECT_TRUE(log.contains_error("navigation mesh: the crowd is full (3 agents)"));

    // Settings out of range are refused and the crowd built last stays. A detail sampled
    // closer than a cell (0 included) would have the builder crash or run without end.
    struct Case {
        const char* what;
        // A plain function pointer is enough because the lambdas in the table capture nothing.
        void (*spoil)(wp::NavBuildSettings&);
    };
    const Case cases[] = {
        {"no agents", [](wp::NavBuildSettings& s) { s.max_agents = 0; }},
        {"too many agents",
         [](wp::NavBuildSettings& s) { s.max_agents = wp::NavMesh::kMaxCrowdAgents + 1; }},
        {"no detail spacing", [](wp::NavBuildSettings& s) { s.detail_sample_distance = 0; }},
        {"detail finer than a cell",
         [](wp::NavBuildSettings& s) { s.detail_sample_distance = s.cell_size / 2; }},
        {"negative detail error", [](wp::NavBuildSettings& s) { s.detail_max_error = -1; }},
    };
    for (const Case& c : cases) {
        // Starts from the defaults in every round and spoils one field, so a refusal can be put
        // down to that field.
        wp::NavBuildSettings bad;
        c.spoil(bad);
        log.clear();
        EXPECT_FALSE(mesh().build(ground.vertices, ground.indices, bad)) << c.what;
        EXPECT_TRUE(log.contains_error("navigation mesh: the build settings are out of range"))
            << c.what;
    }
    EXPECT_EQ(mesh().max_agents(), 3);
    // Not just the size of the crowd survives the refused builds: the three agents added before
    // them are still in it.
    EXPECT_EQ(mesh().agent_count(), 3);
}

TEST_F(NavMeshTest, AgentIdsThatNameNoAgentAreErrorsNotCrashes) {
    ASSERT_TRUE(build(NavGeometry().square(-10, -10, 10, 10)));
    mesh().remove_agent(-1);  // "none" is quietly nothing
    EXPECT_EQ(log.error_count(), 0);
    EXPECT_EQ(mesh().agent_position(7), glm::vec3(0));
    EXPECT_FALSE(mesh().set_agent_target(300, {0, 0, 0}));
    const int id = mesh().add_agent({0, 0, 0}, {});
    ASSERT_GE(id, 0);
    mesh().remove_agent(id);
    mesh().stop_agent(id);
    // The three errors are the position of 7, the target for 300 and the stop of an id already
    // removed. Removing -1 and removing the live agent add none.
    EXPECT_EQ(log.error_count(), 3);
    EXPECT_EQ(mesh().agent_count(), 0);
}

// Scenes with NavAgents -------------------------------------------------------------------

class NavAgentTest : public NavMeshTest {
protected:
    // The mesh is there before a test creates its first walker, so agents can join as they are
    // added. If the build fails, GoogleTest skips the test body.
    void SetUp() override { ASSERT_TRUE(build(NavGeometry().square(-20, -20, 20, 20))); }

    // The object is placed before the component is added, so the agent looks for the mesh at `at`
    // and not at the origin. Tests check on_mesh() right after this call, with no frame in
    // between.
    wp::NavAgent* walker(const glm::vec3& at) {
        wp::GameObject* o = engine.create_object("Walker");
        o->transform().set_position(at);
        return o->add_component<wp::NavAgent>();
    }
    void run(double seconds) { engine.run_for(seconds, kFrame); }
};

TEST_F(NavAgentTest, WalksToItsDestinationAndArrives) {
    wp::NavAgent* agent = walker({-10, 0, -10});
    ASSERT_TRUE(agent->on_mesh());
    EXPECT_EQ(mesh().agent_count(), 1);
    ASSERT_TRUE(agent->set_destination({10, 0, 5}));
    EXPECT_TRUE(agent->has_destination());
    // The way is 20 m along x and 15 m along z, 25 m in a straight line, so more than 20 must
    // remain at the start.
    EXPECT_GT(agent->remaining_distance(), 20);

    run(1);
    const glm::vec3 moving = agent->transform().position();
    EXPECT_GT(ground_distance(moving, {-10, 0, -10}), 1.5f);
    // It faces where it walks (+Z forward).
    const glm::vec3 heading = glm::normalize(glm::vec3(20, 0, 15));
    // The heading is (0.8, 0, 0.6). A dot product above 0.9 lets the agent be up to about 25
    // degrees off it.
    EXPECT_GT(glm::dot(agent->transform().forward(), heading), 0.9f);

    run(12);
    EXPECT_FALSE(agent->has_destination());
    // Compared exactly: on arrival the destination is dropped, so the distance is a plain zero and
    // not a small remainder. The position below still gets 0.3 m of slack.
    EXPECT_EQ(agent->remaining_distance(), 0);
    EXPECT_LT(ground_distance(agent->transform().position(), {10, 0, 5}), 0.3f);
    EXPECT_LT(glm::length(agent->velocity()), 0.5f);
    EXPECT_EQ(log.error_count(), 0);
}

TEST_F(NavAgentTest, TimeScaleZeroFreezesTheCrowd) {
    wp::NavAgent* agent = walker({-10, 0, 0});
    ASSERT_TRUE(agent->set_destination({10, 0, 0}));
    run(0.5);
    const glm::vec3 before = agent->transform().position();
    engine.set_time_scale(0);
    // Frames are counted here instead of seconds, so the length of the loop does not hang on a
    // clock that the time scale has stopped.
    for (int i = 0; i < 30; ++i) engine.run_frame(kFrame);
    EXPECT_EQ(agent->transform().position(), before);
    engine.set_time_scale(1);
    run(0.5);
    // No new destination was set after the pause, so moving on shows that the old one was kept
    // through it.
    EXPECT_GT(agent->transform().position().x, before.x + 0.5f);
}

TEST_F(NavAgentTest, FollowsATeleportedObject) {
    wp::NavAgent* agent = walker({-10, 0, 0});
    run(0.1);
    // A pool hands the object out somewhere else.
    agent->transform().set_position({12, 0, 8});
    engine.run_frame(kFrame);
    // One frame is enough, and the object must stay where it was put: an agent still writing its
    // old crowd position would pull it back towards x = -10. The count below rules out a second
    // entry left behind in the crowd.
    EXPECT_LT(ground_distance(agent->transform().position(), {12, 0, 8}), 0.05f);
    EXPECT_EQ(mesh().agent_count(), 1);
    // ...and walks on from there.
    ASSERT_TRUE(agent->set_destination({12, 0, 0}));
    run(5);
    EXPECT_LT(ground_distance(agent->transform().position(), {12, 0, 0}), 0.3f);
}

TEST_F(NavAgentTest, OffTheMeshUntilTheObjectComesOntoIt) {
    wp::NavAgent* agent = walker({100, 0, 100});
    EXPECT_FALSE(agent->on_mesh());
    // An agent off the mesh refuses a destination through the return value. The error count at the
    // end of the test shows that nothing is logged for it.
    EXPECT_FALSE(agent->set_destination({0, 0, 0}));
    run(0.1);
    EXPECT_EQ(agent->transform().position(), glm::vec3(100, 0, 100));  // left where it was
    agent->transform().set_position({5, 2, 5});
    engine.run_frame(kFrame);
    EXPECT_TRUE(agent->on_mesh());
    EXPECT_NEAR(agent->transform().position().y, 0, 0.3f);  // put on the ground
    EXPECT_EQ(log.error_count(), 0);
}

TEST_F(NavAgentTest, DisablingLeavesTheCrowdAndARebuildRejoinsIt) {
    wp::NavAgent* agent = walker({0, 0, 0});
    wp::NavAgent* other = walker({5, 0, 0});
    agent->set_enabled(false);
    EXPECT_FALSE(agent->on_mesh());
    // Checked without running a frame: switching the component off or on changes the crowd within
    // the call, unlike the rebuild further down, which needs a frame.
    EXPECT_EQ(mesh().agent_count(), 1);
    agent->set_enabled(true);
    EXPECT_EQ(mesh().agent_count(), 2);

    // A new level mesh drops every agent; each rejoins in its next late_update.
    ASSERT_TRUE(build(NavGeometry().square(-30, -30, 30, 30)));
    EXPECT_EQ(mesh().agent_count(), 0);
    EXPECT_FALSE(agent->on_mesh());
    engine.run_frame(kFrame);
    EXPECT_TRUE(agent->on_mesh());
    EXPECT_TRUE(other->on_mesh());
    EXPECT_EQ(mesh().agent_count(), 2);
    other->game_object()->set_active(false);
    EXPECT_EQ(mesh().agent_count(), 1);
    EXPECT_EQ(log.error_count(), 0);
}

TEST_F(NavAgentTest, StandsOnTheTerrainThatTheMeshOnlyApproximates) {
    wp::GameObject* ground = engine.create_object("Ground");
    // 61 samples over 60 m put the heights 1 m apart. The mesh is then built from the triangles of
    // this same terrain, so any gap between the two comes from the mesh's approximation.
    auto* terrain = ground->add_component_with<wp::Terrain>([](wp::Terrain& t) {
        t.size_x = 60;
        t.size_z = 60;
        t.relief = 6;
        t.resolution = 61;
    });
    NavGeometry hills;
    terrain->triangles(hills.vertices, hills.indices);
    ASSERT_TRUE(build(hills));
    wp::NavAgent* agent = walker({-20, terrain->height_at(-20, -20), -20});
    ASSERT_TRUE(agent->on_mesh());
    ASSERT_TRUE(agent->set_destination({20, terrain->height_at(20, 15), 15}));
    float worst = 0;
    float mesh_worst = 0;
    for (int i = 0; i < 60 * 20; ++i) {  // 55 m at 3.5 m/s
        engine.run_frame(kFrame);
        const glm::vec3 at = agent->transform().position();
        // Measured against the terrain at the agent's own x and z, in every frame, so a single
        // frame of floating or sinking on the way fails the test and not just a wrong end
        // position.
        worst = std::max(worst, std::abs(at.y - terrain->height_at(at.x, at.z)));
        const auto on_mesh = mesh().sample_position(at, 3);
        if (on_mesh) mesh_worst = std::max(mesh_worst, std::abs(on_mesh->y - at.y));
    }
    EXPECT_LT(ground_distance(agent->transform().position(), {20, 0, 15}), 0.5f);
    // The two limits differ widely on purpose of the check: the agent's height must match the
    // terrain to 0.1 mm, while the mesh under it may be off by up to 1.5 m.
    EXPECT_LT(worst, 1e-4f) << "on the ground all the way";
    EXPECT_LT(mesh_worst, 1.5f) << "the mesh keeps within the band it is trusted in";
    EXPECT_EQ(log.error_count(), 0);
}

TEST_F(NavAgentTest, AgentsWalkingAtEachOtherPass) {
    wp::NavAgent* a = walker({-8, 0, 0});
    wp::NavAgent* b = walker({8, 0, 0});
    ASSERT_TRUE(a->set_destination({8, 0, 0}));
    ASSERT_TRUE(b->set_destination({-8, 0, 0}));
    // Starts above the 16 m that lie between the two at first, so the first frame already replaces
    // it.
    float closest = 100;
    for (int i = 0; i < 60 * 10; ++i) {
        engine.run_frame(kFrame);
        closest = std::min(closest,
                           ground_distance(a->transform().position(), b->transform().position()));
    }
    // Both walk the same line in opposite directions, so without avoidance the distance would fall
    // to about zero as they meet.
    EXPECT_GT(closest, 0.7f);  // two radii of 0.5, give or take the avoidance
    EXPECT_LT(ground_distance(a->transform().position(), {8, 0, 0}), 0.5f);
    EXPECT_LT(ground_distance(b->transform().position(), {-8, 0, 0}), 0.5f);
}

}  // namespace
