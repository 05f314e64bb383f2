// Puts the equipped character into the play scene at a random spawn point, fits the HUD's
// sprint and jump icons to the kind of character, points the follow camera at it, and
// brings it back for the revive and continue offers.
#pragma once

#include <array>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/engine/scene.h"
#include "platform/engine/static_ref.h"
#include "platform/ui/image_widget.h"

// A place and a heading.
struct SpawnPose {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

class PlayerManager : public wp::Component {
public:
    static wp::StaticRef<PlayerManager> Instance;

    // One template per character, in the player record's character order (5 slots).
    std::vector<wp::ObjectTemplate> PlayerPrefab;
    std::vector<SpawnPose> P_SpawnPoints;
    wp::Handle<wp::GameObject> CurrentPlayer;
    wp::Handle<wp::ImageWidget> sprintimage;
    wp::Handle<wp::ImageWidget> jumpimage;
    std::array<std::string, 2> sprintsprite;  // 0: first kind of character, 1: second
    std::array<std::string, 2> jumpsprite;
    wp::ObjectTemplate particleSystem;
    float minSpawnRadius = 5;
    float maxSpawnRadius = 15;

    void awake() override;

    // Revive and continue: hides the revive offer, adds 100 health to the character
    // (reviving a dead one), fills the health bar and resumes play unless another panel
    // stops it (GameplayManger::SettlePlay).
    void Continuegame();
    void SpawnEnemy();

private:
    bool SlotFilled(size_t slot) const;

    SpawnPose p_spawn;
};
