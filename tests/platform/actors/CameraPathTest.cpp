// Camera paths: the pose passes through every key at its time and moves smoothly between
// them, plays in game time, finishes once, and is the view only while it plays.
#include <cmath>
#include <vector>

#include <gtest/gtest.h>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/actors/camera_path.h"
#include "platform/actors/character_controller.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/scene.h"
#include "platform/engine/transform.h"
#include "platform/ui/view_pose.h"
#include "support/Frame.h"

namespace {

// Unevenly spaced keys, turning as they go.
const std::vector<wp::CameraKey> kFlight = {
    {0.0f, {0, 20, -40}, {0, 0, 0}},
    {1.0f, {30, 15, -20}, {0, 0, 0}},
    {4.0f, {40, 10, 30}, {10, 0, 10}},
    {5.0f, {0, 5, 40}, {0, 2, 0}},
};

glm::vec3 Forward(const glm::quat& q) {
    return q * glm::vec3(0, 0, 1);
}

void ExpectNear(const glm::vec3& a, const glm::vec3& b, float tolerance) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

TEST(CameraPath, PassesThroughEveryKeyAtItsTimeFacingItsPoint) {
    wp::CameraPath path;
    path.keys = kFlight;
    for (const wp::CameraKey& key : kFlight) {
        SCOPED_TRACE(key.time);
        const wp::CameraPose pose = path.pose_at(key.time);
        ExpectNear(pose.position, key.position, 1e-4f);
        ExpectNear(Forward(pose.rotation), glm::normalize(key.look_at - key.position), 1e-4f);
        // Upright: no roll, the top of the picture above the horizon.
        EXPECT_NEAR((pose.rotation * glm::vec3(1, 0, 0)).y, 0.0f, 1e-4f);
    }
    // Before the first key and after the last the ends hold.
    ExpectNear(path.pose_at(-1).position, kFlight.front().position, 1e-5f);
    ExpectNear(path.pose_at(9).position, kFlight.back().position, 1e-5f);
    EXPECT_FLOAT_EQ(path.duration(), 5.0f);
}

TEST(CameraPath, MovesWithoutJumpsOrKinksAcrossUnevenKeys) {
    wp::CameraPath path;
    path.keys = kFlight;
    constexpr double h = 1e-3;
    for (const double t : {1.0, 4.0}) {
        SCOPED_TRACE(t);
        // The velocity just before an inner key matches the one just after it, though the
        // segments on either side last 1 s and 3 s.
        const glm::vec3 before =
            (path.pose_at(t).position - path.pose_at(t - h).position) / float(h);
        const glm::vec3 after =
            (path.pose_at(t + h).position - path.pose_at(t).position) / float(h);
        EXPECT_LT(glm::length(after - before), 0.05f * glm::length(before));
        // The view turns continuously too (q and -q are the same turn).
        EXPECT_GT(std::abs(glm::dot(path.pose_at(t - h).rotation, path.pose_at(t + h).rotation)),
                  0.9999f);
    }
    // Between keys the curve leaves the straight chord (it is not a linear blend).
    const glm::vec3 mid = path.pose_at(2.5).position;
    const glm::vec3 chord = (kFlight[1].position + kFlight[2].position) * 0.5f;
    EXPECT_GT(glm::length(mid - chord), 0.5f);
}

class CameraPathScene : public ::testing::Test {
protected:
    void SetUp() override {
        engine.add_scene("Flight", [this](wp::Scene& s) {
            target = s.create_object("Character");
            target->transform().set_position({5, 0, 5});
            follow = s.create_object("MainCamera")->add_component<wp::FollowCamera>();
            follow->set_target(target);
            wp::GameObject* root = s.create_object("CutScene");
            root->set_active(false);
            path = root->add_component<wp::CameraPath>();
            path->keys = kFlight;
            path->finished.add(this, [this] { ++finished; });
        });
        engine.load_scene("Flight");
        engine.run_frame(kFrame);
    }
    void Run(double seconds) { engine.run_for(seconds, kFrame); }
    // Where the follow camera puts itself behind the character.
    bool ViewFollowsCharacter() {
        const wp::ViewPose view = wp::current_view(engine);
        return view.has_focus && glm::length(view.position - glm::vec3(5, 3, -1)) < 1e-3f;
    }

    wp::Engine engine;
    wp::GameObject* target = nullptr;
    wp::FollowCamera* follow = nullptr;
    wp::CameraPath* path = nullptr;
    int finished = 0;
};

TEST_F(CameraPathScene, IsTheViewWhilePlayingAndGivesItBackWhenFinished) {
    EXPECT_TRUE(ViewFollowsCharacter());
    path->game_object()->set_active(true);
    Run(2.0);
    EXPECT_NEAR(path->elapsed(), 2.0, 1e-3);
    const wp::CameraPose flying = path->pose();
    const wp::ViewPose view = wp::current_view(engine);
    ASSERT_TRUE(view.found);
    EXPECT_FALSE(view.has_focus);
    ExpectNear(view.position, flying.position, 1e-5f);
    // The view camera's object flies the path too, so a camera drawn from it agrees.
    ExpectNear(follow->transform().position(), flying.position, 1e-5f);
    ExpectNear(Forward(follow->transform().rotation()), Forward(flying.rotation), 1e-5f);

    Run(2.9);
    EXPECT_EQ(finished, 0);
    Run(0.2);
    EXPECT_EQ(finished, 1);
    EXPECT_DOUBLE_EQ(path->elapsed(), 5.0);
    ExpectNear(path->pose().position, kFlight.back().position, 1e-5f);
    // Still enabled, but done: the follow camera has the view again, and it is not raised
    // a second time.
    EXPECT_TRUE(ViewFollowsCharacter());
    Run(3);
    EXPECT_EQ(finished, 1);
}

TEST_F(CameraPathScene, PlaysInGameTimeAndAgainFromTheStartWhenShownAgain) {
    path->game_object()->set_active(true);
    Run(1.0);
    engine.set_time_scale(0);
    for (int i = 0; i < 120; ++i) engine.run_frame(kFrame);
    EXPECT_NEAR(path->elapsed(), 1.0, 1e-3);  // a paused game holds the flight
    engine.set_time_scale(1);

    // Hidden part way: the follow camera has the view at once.
    path->game_object()->set_active(false);
    engine.run_frame(kFrame);
    EXPECT_TRUE(ViewFollowsCharacter());
    EXPECT_EQ(finished, 0);

    path->game_object()->set_active(true);
    engine.run_frame(kFrame);
    EXPECT_NEAR(path->elapsed(), kFrame, 1e-6);
    Run(5.0);
    EXPECT_EQ(finished, 1);
}

TEST_F(CameraPathScene, TheLastPathToStartIsTheView) {
    wp::GameObject* other = engine.create_object("OtherFlight");
    auto* second = other->add_component<wp::CameraPath>();
    second->keys = {{0, {1, 2, 3}, {0, 0, 0}}, {1, {1, 2, 3}, {0, 0, 0}}};
    path->game_object()->set_active(true);
    engine.run_frame(kFrame);
    EXPECT_EQ(wp::CameraPath::find(), path);
    other->set_active(false);
    other->set_active(true);
    EXPECT_EQ(wp::CameraPath::find(), second);
    // Once the later one finishes, the earlier one still playing has the view back.
    Run(1.1);
    EXPECT_EQ(wp::CameraPath::find(), path);
}

TEST_F(CameraPathScene, APathWithoutKeysFinishesAtOnce) {
    path->keys.clear();
    path->game_object()->set_active(true);
    engine.run_frame(kFrame);
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(ViewFollowsCharacter());
}

}  // namespace
