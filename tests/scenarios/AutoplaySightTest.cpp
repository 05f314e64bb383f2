// What the autoplay bot sees in the real play scene: a creature on screen within sight
// distance or on the shown minimap within its range, and nothing else; food it saw is
// remembered until its place is in view again without it. And with nothing in sight while
// enemies are left, the bot searches until it finds one.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "autoplay/Autoplay.h"
#include "autoplay/AutoplaySight.h"
#include "platform/actors/creature_ai.h"
#include "platform/engine/visual.h"
#include "platform/input/player_input.h"
#include "platform/physics/terrain.h"
#include "platform/ui/ui_screen.h"
#include "platform/ui/view_pose.h"
#include "support/PlayScene.h"

namespace {

class Sight : public PlayScene {
protected:
    void SetUp() override {
        Open("GamePlay", 7);
        // The character at the spawn point, the camera behind it looking north (+Z).
        player().transform().set_position({0, wp::Terrain::find()->height_at(0, 0), 0});
        controller().set_camera_yaw(0);
        Frames(30);
    }

    // A still creature `ahead` metres in front of the view (behind it when negative), over
    // the ground and `sunk` metres below it.
    wp::GameObject& Creature(float ahead, float sunk = 0) {
        const wp::ViewPose view = wp::current_view(engine());
        glm::vec3 forward = view.rotation * glm::vec3(0, 0, 1);
        forward.y = 0;
        glm::vec3 at = view.focus + glm::normalize(forward) * ahead;
        at.y = wp::Terrain::find()->height_at(at.x, at.z) - sunk;
        wp::GameObject* o = engine().active_scene()->create_object("Watched");
        o->transform().set_position(at);
        o->add_component<wp::Visual>()->size = {0.8f, 0.9f, 1.5f};
        o->add_component_with<wp::CreatureAI>([](wp::CreatureAI& ai) {
            ai.temper = wp::CreatureTemper::Hostile;
            ai.walk_speed = ai.run_speed = 0;
        });
        return *o;
    }
    bool Seen(const AutoplaySight& sight, const wp::GameObject& o, SightKind kind) {
        for (const Sighting& s : sight.things())
            if (s.object == &o && s.kind == kind && s.in_sight) return true;
        return false;
    }
    void ShowMinimap(bool shown) {
        engine().active_scene()->find_object("Minimap")->set_active(shown);
    }

    wp::UiScreen screen{1280, 720};
};

TEST_F(Sight, ACreatureOnScreenOrOnTheMinimapOnly) {
    struct Case {
        const char* where;
        float ahead;  // [Units: m] from the view's focus, negative behind
        float sunk;  // [Units: m] below the ground
        bool minimap;
        bool seen;
    } const cases[] = {
        {"in front, within sight and beyond the minimap", 70, 0, true, true},
        {"in front, beyond sight and the minimap", AutoplaySight::kSightDistance + 10, 0, true,
         false},
        {"behind, beyond the minimap", -70, 0, true, false},
        {"behind, on the minimap", -30, 0, true, true},
        {"behind, the minimap hidden", -30, 0, false, false},
        {"in front behind the ground, beyond the minimap", 70, 6, true, false},
        {"in front, the minimap hidden", 30, 0, false, true},
    };
    for (const Case& c : cases) {
        ShowMinimap(c.minimap);
        wp::GameObject& o = Creature(c.ahead, c.sunk);
        AutoplaySight sight;
        sight.look(engine(), screen, now());
        EXPECT_EQ(Seen(sight, o, SightKind::Hostile), c.seen) << c.where;
        engine().destroy(&o);
        Frames(1);
    }
}

TEST_F(Sight, FoodIsRememberedUntilItsPlaceIsInViewWithoutIt) {
    ShowMinimap(false);
    wp::GameObject& food = *engine().active_scene()->find_object("Food0");
    // Face the food from where the character stands.
    const glm::vec3 to = food.transform().position() - player().transform().position();
    const float towards = glm::degrees(std::atan2(to.x, to.z));
    auto face = [&](float yaw) {
        controller().set_camera_yaw(yaw);
        Frames(30);
    };
    AutoplaySight sight;
    double t = now();
    auto look = [&] {
        t += AutoplaySight::kLookEvery;
        sight.look(engine(), screen, t);
    };
    auto remembered = [&] {
        for (const Sighting& s : sight.things())
            if (s.object == &food && s.kind == SightKind::Food) return true;
        return false;
    };
    face(towards);
    look();
    ASSERT_TRUE(Seen(sight, food, SightKind::Food));
    face(towards + 180);
    look();
    EXPECT_FALSE(Seen(sight, food, SightKind::Food));
    EXPECT_TRUE(remembered()) << "forgotten when out of view";
    // Eaten (by the look of it, gone) while nobody looks: still remembered, until the
    // place is in view again.
    food.set_active(false);
    look();
    EXPECT_TRUE(remembered());
    face(towards);
    look();
    EXPECT_FALSE(remembered());
}

TEST_F(Sight, WithNothingInSightTheBotSearchesUntilItFindsAnEnemyLeft) {
    // An enemy far behind, out of sight and beyond the minimap; the HUD counts it.
    wp::GameObject& enemy = Creature(-90);
    hud().waveStatus->set_text("Wave Number: 1\nEnemies Remaining: 1");
    Autoplay bot{{}, [](const AutoplayLevelResult&) {}};
    wp::PlayerInput input;
    double found = -1;
    const double start = now();
    for (int frame = 0; frame < 60 * 90 && found < 0; ++frame) {
        bot.before_step(engine(), input, screen);
        input.apply(engine(), static_cast<float>(kFrame));
        run->frame(kFrame);
        const glm::vec3 d = enemy.transform().position() - player().transform().position();
        if (glm::length(glm::vec2(d.x, d.z)) < 4) found = now() - start;
    }
    EXPECT_GE(found, 0) << "the enemy was never found";
}

}  // namespace
