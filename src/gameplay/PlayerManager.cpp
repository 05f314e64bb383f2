/*
 * Sets up the character in awake: a random pose, a slot from the saved record or else 0, then the
 * new object, the icons and the camera target. The object must come before the camera, which
 * follows it, and the later calls reach it through CurrentPlayer. Continuegame also works on the
 * HUD through GameplayManger::Instance, while SpawnEnemy plays an effect at a spawn point.
 */
#include "gameplay/PlayerManager.h"

#include <string>

#include "core/PlayerDataController.h"
#include "gameplay/GameplayManger.h"
#include "platform/actors/character_controller.h"
#include "platform/actors/effect.h"
#include "platform/engine/engine.h"
#include "platform/engine/random.h"
#include "platform/nav/nav_mesh.h"
#include "platform/store/debug_log.h"

wp::StaticRef<PlayerManager> PlayerManager::Instance;

bool PlayerManager::SlotFilled(size_t slot) const {
    return slot < PlayerPrefab.size() && static_cast<bool>(PlayerPrefab[slot]);
}

void PlayerManager::awake() {
    Instance = this;
    wp::Engine& engine = wp::Engine::current();
    const int count = static_cast<int>(P_SpawnPoints.size());
    // An empty spawn list ends here, as at() throws for whatever index is drawn.
    p_spawn = P_SpawnPoints.at(static_cast<size_t>(wp::Random::current().range(0, count)));

    size_t slot = 0;
    bool first_kind = false;
    if (PlayerDataController::Instance.alive()) {
        wp::log("player from");
        // A damaged save or one from another build may name a slot this scene does not
        // fill; play goes on with the first character rather than with none.
        const int saved = PlayerDataController::Instance->playerData.CurrentSelectedPlayer;
        // With five templates a saved 7 fails the size test and a saved -1 the sign test, so slot
        // stays 0.
        if (saved >= 0 && SlotFilled(static_cast<size_t>(saved))) {
            slot = static_cast<size_t>(saved);
        } else {
            wp::log_error("CurrentSelectedPlayer " + std::to_string(saved) +
                          " is not a character slot; playing slot 0");
        }
        first_kind = SlotFilled(0) && SlotFilled(2) && SlotFilled(4);
    } else {
        wp::log("player from123");
        first_kind = SlotFilled(0) || SlotFilled(2) || SlotFilled(4);
    }
    wp::GameObject* player =
        engine.instantiate(PlayerPrefab.at(slot), p_spawn.position, p_spawn.rotation);
    player->set_active(true);
    CurrentPlayer = player;

    if (first_kind) {
        wp::log_error("wolf");
        sprintimage->set_sprite(sprintsprite[0]);
        jumpimage->set_sprite(jumpsprite[0]);
    } else if (SlotFilled(1) && SlotFilled(3)) {
        wp::log_error("bear");
        sprintimage->set_sprite(sprintsprite[1]);
        jumpimage->set_sprite(jumpsprite[1]);
    }

    wp::FollowCamera* camera = wp::FollowCamera::find();
    // The component search runs only when find() returns nothing.
    if (camera == nullptr) camera = engine.find_component<wp::FollowCamera>();
    if (camera == nullptr) throw wp::MissingReference("the play scene has no follow camera");
    camera->set_target(player);
}

// Play resumes through the manager's rule once the character lives again: the continue
// offer closes with the revive, and a pause panel still standing keeps play stopped.
void PlayerManager::Continuegame() {
    wp::log("contiune game123");
    GameplayManger::Instance->reveivePannel->set_active(false);
    CurrentPlayer->get_component<wp::CharacterController>()->add_health(100);
    GameplayManger::Instance->healthfill->set_fill_amount(1);
    // Comes last because the rule reads what the steps above changed: a revive offer still shown
    // would keep play stopped, and a character still dead would keep the continue offer open.
    GameplayManger::Instance->SettlePlay();
}

void PlayerManager::SpawnEnemy() {
    wp::Random& rng = wp::Random::current();
    // One distance serves twice: at d = 10 the candidate lies within 10 of the character, and the
    // mesh is then sampled within 10 of the candidate.
    const float d = rng.range(minSpawnRadius, maxSpawnRadius);
    const glm::vec3 candidate =
        CurrentPlayer->transform().position() + d * rng.inside_unit_sphere();
    if (!wp::NavMesh::current().sample_position(candidate, d)) return;
    wp::log("spawn Enemy");
    wp::log("spawn Enemy");
    const int count = static_cast<int>(P_SpawnPoints.size());
    // The sample above only decides whether an effect appears; its place is a spawn point drawn
    // afresh.
    const SpawnPose& at = P_SpawnPoints.at(static_cast<size_t>(rng.range(0, count)));
    wp::GameObject* effect =
        wp::Engine::current().instantiate(particleSystem, at.position, at.rotation);
    effect->transform().set_rotation(glm::quat(glm::radians(glm::vec3(-90.0f, 0.0f, 0.0f))));
    effect->set_active(true);
    if (auto* particles = effect->get_component<wp::Effect>()) particles->play();
}
