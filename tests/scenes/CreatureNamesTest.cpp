// What the player reads over a creature (the enemy bar): a name in words for every kind a
// level can bring, never the kind's code name.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/actors/creature_ai.h"
#include "platform/engine/engine.h"
#include "scenes/GamePlayParts.h"
#include "support/PlayScene.h"

namespace {

class CreatureNames : public PlayScene {};

// Builds each template in the scene and reads the name from its CreatureAI, so what is tested is
// the finished creature and not a table of names.
TEST_F(CreatureNames, EveryKindHasANameInWords) {
    Open();
    // Keyed by the template's name, which is the code name; the value is what the player reads.
    // The two differ for the two wild kinds and the boss.
    const std::map<std::string, std::string> expected = {
        {"Bear", "Bear"},          {"Cattle", "Cattle"},
        {"Deer", "Deer"},          {"Goat", "Goat"},
        {"Ibex", "Ibex"},          {"Rat", "Rat"},
        {"WildBoar", "Wild Boar"}, {"WildRabbit", "Wild Rabbit"},
        {"Zombie", "Zombie"},      {"BearBoss", "Great Bear"}};
    // One zombie, eight kinds, the wave zombie and the boss make eleven templates for ten names,
    // so at least two templates must share a name.
    std::vector<wp::ObjectTemplate> templates = {GamePlayParts::ZombieTemplate()};
    for (int kind = 0; kind < 8; ++kind) templates.push_back(GamePlayParts::CreatureTemplate(kind));
    templates.push_back(GamePlayParts::WaveZombieTemplate());
    templates.push_back(GamePlayParts::BossTemplate());
    for (const wp::ObjectTemplate& t : templates) {
        wp::GameObject* creature = engine().instantiate(t, {500, 0, 500}, glm::quat(1, 0, 0, 0));
        const auto* ai = creature->get_component<wp::CreatureAI>();
        ASSERT_NE(ai, nullptr) << t.name;
        const auto it = expected.find(t.name);
        // A template whose name is not in the table fails here, so a new name cannot slip by
        // unchecked.
        ASSERT_NE(it, expected.end()) << t.name;
        EXPECT_EQ(ai->display_name, it->second);
    }
}

}  // namespace
