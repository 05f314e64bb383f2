// Tweens: typed text that keeps tags and characters whole, chains that last the sum of
// their durations, game time against real time, eased moves and turns, and quiet ends on
// destroyed, inactive or owner-less targets.
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <glm/gtc/quaternion.hpp>

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/scene.h"
#include "platform/engine/transform.h"
#include "platform/ui/text_widget.h"
#include "platform/ui/tween.h"
#include "platform/ui/ui_layout.h"
#include "support/Frame.h"

namespace {

struct TypedCase {
    const char* from;
    const char* to;
    float progress;
    const char* shown;
};

class TypedText : public ::testing::TestWithParam<TypedCase> {};

TEST_P(TypedText, TypesOverTheOldTextKeepingUnitsWhole) {
    const TypedCase& c = GetParam();
    EXPECT_EQ(wp::typed_text(c.from, c.to, c.progress), c.shown);
}

INSTANTIATE_TEST_SUITE_P(
    Tween, TypedText,
    ::testing::Values(TypedCase{"", "abcd", 0.0f, ""}, TypedCase{"", "abcd", 0.5f, "ab"},
                      TypedCase{"", "abcd", 1.0f, "abcd"},
                      // The old text shows behind the typed part until overwritten.
                      TypedCase{"wxyz!", "abcd", 0.5f, "abyz!"},
                      TypedCase{"wxyz!", "abcd", 1.0f, "abcd"},
                      // Emptying a text leaves the old one until the end.
                      TypedCase{"old", "", 0.5f, "old"}, TypedCase{"old", "", 1.0f, ""},
                      // A tag comes whole with the character after it.
                      TypedCase{"", "<b>ab</b>", 0.5f, "<b>a"},
                      TypedCase{"", "<b>ab</b>", 0.99f, "<b>a"},
                      // Two-byte characters are never split.
                      TypedCase{"", "\xc3\xa9\xc3\xa9", 0.5f, "\xc3\xa9"},
                      // A lone '<' is an ordinary character.
                      TypedCase{"", "a<b", 0.67f, "a<"}));

TEST(Tween, EveryCurveRunsFromZeroToOne) {
    for (const wp::Ease e :
         {wp::Ease::Linear, wp::Ease::InQuad, wp::Ease::OutQuad, wp::Ease::InOutQuad,
          wp::Ease::InCubic, wp::Ease::OutCubic, wp::Ease::InOutCubic, wp::Ease::InOutSine}) {
        EXPECT_FLOAT_EQ(wp::ease(e, 0.0f), 0.0f);
        EXPECT_FLOAT_EQ(wp::ease(e, 1.0f), 1.0f);
        EXPECT_FLOAT_EQ(wp::ease(e, 2.0f), 1.0f);  // clamped
    }
    EXPECT_GT(wp::ease(wp::kDefaultEase, 0.5f), 0.5f);  // out: fast start
}

class TweenScene : public ::testing::Test {
protected:
    void SetUp() override {
        engine.add_scene("T", [this](wp::Scene& s) {
            root = s.create_object("Root");
            text = s.create_object("Text", root)->add_component<wp::TextWidget>();
            mover = s.create_object("Mover", root);
        });
        engine.load_scene("T");
        engine.run_frame(kFrame);
    }
    // Frames until `done` turns true (at most `limit`).
    int FramesUntil(const bool& done, int limit = 1000) {
        for (int f = 1; f <= limit; ++f) {
            engine.run_frame(kFrame);
            if (done) return f;
        }
        return -1;
    }

    wp::Engine engine{1};
    wp::GameObject* root = nullptr;
    wp::TextWidget* text = nullptr;
    wp::GameObject* mover = nullptr;
};

TEST_F(TweenScene, AChainLastsTheSumOfItsDurations) {
    // The wave countdown's shape: zero, one, two and two seconds, each started by the last.
    std::vector<std::string> seen;
    bool done = false;
    wp::tween_text(*text, "", 0.0f, [&] {
        wp::tween_text(*text, "in 3", 1.0f, [&] {
            seen.push_back(text->text());
            wp::tween_text(*text, "in 2", 2.0f, [&] {
                seen.push_back(text->text());
                wp::tween_text(*text, "in 1", 2.0f, [&] {
                    seen.push_back(text->text());
                    done = true;
                });
            });
        });
    });
    const int frames = FramesUntil(done);
    EXPECT_EQ(seen, (std::vector<std::string>{"in 3", "in 2", "in 1"}));
    // Five seconds of game time, plus a frame for the zero-length link started in a step.
    EXPECT_NEAR(frames * kFrame, 5.0, 2.5 * kFrame);
    EXPECT_EQ(wp::running_tween_count(), 0);
}

TEST_F(TweenScene, GameTimeTweensHoldWhilePausedRealTimeOnesRunOn) {
    bool game_done = false;
    bool real_done = false;
    wp::tween_text(*text, "game", 0.5f, [&] { game_done = true; });
    wp::tween_position(*mover, {1, 0, 0}, 0.5f, [&] { real_done = true; },
                       {.ease = wp::Ease::Linear, .real_time = true});
    engine.set_time_scale(0);
    for (int i = 0; i < 60; ++i) engine.run_frame(kFrame);
    EXPECT_TRUE(real_done);
    EXPECT_FALSE(game_done);
    EXPECT_FLOAT_EQ(mover->transform().position().x, 1.0f);
    engine.set_time_scale(1);
    EXPECT_GT(FramesUntil(game_done), 0);
    EXPECT_EQ(text->text(), "game");
}

TEST_F(TweenScene, MovesAndTurnsEaseToTheirTargets) {
    mover->transform().set_position({0, 0, 0});
    const glm::quat target = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
    bool moved = false;
    wp::tween_position(*mover, {10, 0, 0}, 1.0f, [&] { moved = true; });
    wp::tween_rotation(*mover, target, 1.0f, {}, {.ease = wp::Ease::Linear});
    for (int i = 0; i < 30; ++i) engine.run_frame(kFrame);
    // Half way in time, the default curve is past half way in distance.
    EXPECT_GT(mover->transform().position().x, 6.0f);
    EXPECT_FALSE(moved);
    EXPECT_GT(FramesUntil(moved), 0);
    EXPECT_FLOAT_EQ(mover->transform().position().x, 10.0f);
    EXPECT_NEAR(glm::abs(glm::dot(mover->transform().rotation(), target)), 1.0f, 1e-5f);
}

TEST_F(TweenScene, AWidgetGlidesOverTheScreenAndStopsWhereItIsWhenHidden) {
    auto* ring = engine.create_object("Ring", root)->add_component<wp::UiLayout>();
    ring->anchor = {1, 1};
    bool moved = false;
    wp::tween_offset(*ring, {-100, -50}, 0.5f, [&] { moved = true; });
    for (int i = 0; i < 15; ++i) engine.run_frame(kFrame);
    EXPECT_LT(ring->offset.x, -50.0f);  // past half way, not there yet
    EXPECT_GT(ring->offset.x, -100.0f);
    EXPECT_GT(FramesUntil(moved), 0);
    EXPECT_EQ(ring->offset, glm::vec2(-100, -50));
    EXPECT_EQ(ring->anchor, glm::vec2(1, 1));

    wp::tween_offset(*ring, {0, 0}, 0.5f, [&] { moved = false; });
    engine.run_frame(kFrame);
    const glm::vec2 left = ring->offset;
    root->set_active(false);
    for (int i = 0; i < 60; ++i) engine.run_frame(kFrame);
    EXPECT_TRUE(moved);  // no callback
    EXPECT_EQ(ring->offset, left);
}

TEST_F(TweenScene, GoneOrInactiveTargetsAndOwnersEndQuietly) {
    int callbacks = 0;
    auto count = [&] { ++callbacks; };
    text->set_text("kept");
    wp::tween_text(*text, "never", 1.0f, count);
    auto* owner_object = engine.create_object("Owner");
    auto* owner = owner_object->add_component<wp::TextWidget>();
    wp::TweenHandle owned = wp::tween_position(*mover, {5, 0, 0}, 1.0f, count, {.owner = owner});
    wp::TweenHandle killed = wp::tween_rotation(*mover, glm::quat(1, 0, 0, 0), 1.0f, count);
    engine.run_frame(kFrame);
    root->set_active(false);  // the text and the mover with it
    engine.destroy(owner_object);
    killed.kill();
    for (int i = 0; i < 120; ++i) engine.run_frame(kFrame);
    EXPECT_EQ(callbacks, 0);
    EXPECT_FALSE(owned.running());
    EXPECT_FALSE(killed.running());
    EXPECT_EQ(wp::running_tween_count(), 0);
    EXPECT_EQ(text->text(), "kept");
}

}  // namespace
