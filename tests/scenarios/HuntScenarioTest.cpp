// A hunt in the real play scene, headless with a fixed seed: the character walks into the
// deer meadow, deer come out, two bites kill one, the carcass is eaten and the character
// drinks at the pond.
#include <gtest/gtest.h>

#include "missions/AIManger.h"
#include "missions/Ai_Spawner.h"
#include "platform/actors/creature_ai.h"
#include "support/FaultLines.h"
#include "support/PlayScene.h"

namespace {

class Hunt : public PlayScene {
protected:
    // Puts the character 1.4 m behind `target`, facing it.
    void StandBefore(wp::GameObject& target) {
        const glm::vec3 at = target.transform().position();
        glm::vec3 from = at - glm::vec3(0, 0, 1.4f);
        player().transform().set_position(from);
        player().transform().set_rotation(glm::quat(1, 0, 0, 0));  // facing +Z
        controller().set_camera_yaw(0);
    }
};

TEST_F(Hunt, WalkKillEatAndDrink) {
    Open("GamePlay", 2026);
    Ai_Spawner& meadow =
        *engine().active_scene()->find_object("DeerMeadow")->get_component<Ai_Spawner>();

    // Walk north into the meadow until the probe wakes it.
    controller().set_input({{0, 1}, false, 0});
    for (int i = 0; i < 60 * 15 && meadow.get_component<wp::Collider>()->enabled(); ++i) Frames(1);
    controller().set_input({});
    ASSERT_FALSE(meadow.get_component<wp::Collider>()->enabled())
        << "the probe never woke the meadow";
    // The probe's line: the zone's name and its distance.
    bool probe_line = false;
    for (const auto& line : log.lines()) probe_line |= line.text.rfind("DeerMeadow", 0) == 0;
    EXPECT_TRUE(probe_line);
    Run(1.1 * meadow.batch_size() + 0.2);
    ASSERT_GE(meadow.batch_size(), 2);
    ASSERT_TRUE(meadow.Ai[0]);

    // Hurt, so the kill leaves a carcass to eat (a full character's kill vanishes).
    controller().damage(60);
    EXPECT_FLOAT_EQ(hud().healthfill->fill_amount(), 0.4f);
    // Two bites kill a deer (70 health, 35 a bite). Hold it still so the test aims well.
    wp::GameObject& deer = *meadow.Ai[0];
    auto* ai = deer.get_component<wp::CreatureAI>();
    ai->walk_speed = ai->run_speed = 0;
    StandBefore(deer);
    Frames(2);
    hud().attack1();
    Run(1.1);
    EXPECT_EQ(ai->health(), 35);
    StandBefore(deer);
    Frames(2);
    hud().attack2();
    Run(1.1);
    EXPECT_TRUE(ai->is_dead());
    EXPECT_FALSE(deer.active_self());
    EXPECT_TRUE(log.contains("Tag Enemy"));
    EXPECT_EQ(hud().objectivetext->text(), "Eat your kills to win back health");

    // Eat the carcass.
    wp::GameObject& carcass = *deer.get_component<AIManger>()->Deadbody;
    ASSERT_TRUE(carcass.active_self());
    player().transform().set_position(carcass.transform().position());
    Frames(3);
    EXPECT_TRUE(hud().coolingDown);
    EXPECT_TRUE(hud().Btn_eat->active_self());
    Run(30);
    EXPECT_FALSE(carcass.active_self());
    EXPECT_GT(hud().healthfill->fill_amount(), 0.95f);
    EXPECT_GT(controller().health(), 95);
    // The food lying about is still there.
    for (const char* food : {"Food0", "Food1"})
        EXPECT_TRUE(engine().active_scene()->find_object(food)->active_self()) << food;

    // Drink at the pond.
    wp::GameObject& pond = *engine().active_scene()->find_object("Water0");
    hud().thirstFill->set_fill_amount(0.3f);
    player().transform().set_position(pond.transform().position());
    Frames(3);
    EXPECT_TRUE(log.contains("enter into the water"));
    ASSERT_TRUE(hud().water->game_object()->active_self());
    ASSERT_TRUE(hud().water->click());
    Run(10);
    EXPECT_GT(hud().thirstFill->fill_amount(), 0.55f);
    Run(20);
    EXPECT_FALSE(hud().watercooldown);
    EXPECT_TRUE(log.contains("reset drinking"));
    // The only error lines are the character-kind line of the icon choice, the tutorial's
    // on a later visit, and the quest dialog's call after 30 s.
    EXPECT_EQ(testing_support::FaultLines(log), 3);
    EXPECT_TRUE(log.contains_error("Tutroials inactive"));
    EXPECT_TRUE(log.contains_error("Start Quest"));
    EXPECT_TRUE(log.contains_error("wolf"));
}

}  // namespace
