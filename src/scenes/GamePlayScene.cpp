#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "core/SceneTable.h"
#include "gameplay/GameplayManger.h"
#include "gameplay/PlayerManager.h"
#include "missions/GameLevelCallHandler.h"
#include "platform/actors/character_controller.h"
#include "platform/engine/scene.h"
#include "platform/engine/visual.h"
#include "platform/physics/terrain.h"
#include "platform/store/atomic_file.h"
#include "platform/store/debug_log.h"
#include "platform/store/prefs.h"
#include "platform/ui/button_widget.h"
#include "platform/ui/scene_loader.h"
#include "platform/ui/text_widget.h"
#include "scenes/GamePlayParts.h"
#include "scenes/GameScenes.h"
#include "scenes/LevelData.h"

namespace GameScenes {
namespace {

int64_t GamePlayLevelNumber() {
    // The level map stores the chosen level's index; level files count from 1. Widened
    // first: the stored index may be the largest int.
    const int64_t index = wp::Prefs::get_int("CurrentLevsls");
    const int64_t wanted = index >= 0 ? index + 1 : 1;
    if (wanted == 1 || wp::file_exists(LevelLoader::PathFor(wanted))) return wanted;
    // Winning the last level stores the index one past it: that one, or any other level
    // without a file, plays the last level there is rather than an empty scene.
    const int64_t last = std::max<int64_t>(1, LevelLoader::ShippedLevelCount());
    wp::log("level " + std::to_string(wanted) + " has no level file; playing level " +
            std::to_string(last));
    return last;
}

// A level that cannot be built still leaves the player a way on: a line and the way home.
void BuildUnplayableLevel(wp::Scene& scene, wp::SceneLoader* loader) {
    wp::GameObject* canvas = scene.create_object("Canvas");
    AddWidget(scene, canvas, "UnplayableLevel", {0.5f, 0.4f}, {0, 0}, {640, 40})
        ->add_component<wp::TextWidget>("This level cannot be played");
    AddWidget(scene, canvas, "HomeButton", {0.5f, 0.55f}, {0, 0}, {200, 64})
        ->add_component_with<wp::ButtonWidget>([loader](wp::ButtonWidget& b) {
            b.label = "Home";
            b.add_listener([loader] { loader->load_scene(SceneTable::MainMenu); });
        });
}

}  // namespace

void BuildGamePlay(wp::Scene& scene) {
    wp::SceneLoader* loader = AddSceneLoader(scene);
    const int64_t number = GamePlayLevelNumber();
    LevelData level;
    std::string error;
    if (!LevelLoader::Load(LevelLoader::PathFor(number), level, error)) {
        wp::log_error("the play scene is not built: " + error);
        BuildUnplayableLevel(scene, loader);
        return;
    }

    // The camera comes first: the player manager points it at the character in its awake.
    scene.create_object("MainCamera")->add_component<wp::FollowCamera>();

    wp::GameObject* manager_object = scene.create_object("GameplayManger");
    auto* manager = manager_object->add_component<GameplayManger>();
    GamePlayParts::BuildHud(scene, *manager);

    // One root per shipped level, in level order; only the chosen one is built, and the
    // handler leaves exactly that one active.
    const int64_t roots = std::max(LevelLoader::ShippedLevelCount(), number);
    wp::GameObject* levels = scene.create_object("Levels");
    std::vector<wp::Handle<wp::GameObject>> level_roots;
    for (int64_t n = 1; n <= roots; ++n)
        level_roots.emplace_back(scene.create_object("Level" + std::to_string(n), levels));
    levels->add_component_with<GameLevelCallHandler>([&](GameLevelCallHandler& h) {
        h.level = level_roots;
        h.totallevel = static_cast<int>(roots);
    });
    const GamePlayParts::MissionPlace place{level_roots[static_cast<size_t>(number - 1)].get(),
                                            static_cast<int>(number - 1)};
    GamePlayParts::BuildLevel(scene, level, *manager, place.level_root);
    GamePlayParts::BuildMission(scene, level, place, *manager);
    GamePlayParts::BuildEffects(scene);

    wp::GameObject* players = scene.create_object("PlayerManager");
    players->add_component_with<PlayerManager>([&](PlayerManager& p) {
        for (int slot = 0; slot < GamePlayParts::CharacterCount; ++slot)
            p.PlayerPrefab.push_back(GamePlayParts::CharacterTemplate(slot));
        const wp::Terrain* ground = scene.find_component<wp::Terrain>(true);
        for (const LevelPose& pose : level.spawn_points) {
            glm::vec3 at = pose.position;
            if (ground != nullptr) at.y += ground->height_at(at.x, at.z);
            p.P_SpawnPoints.push_back(
                {at, glm::angleAxis(glm::radians(pose.yaw), glm::vec3(0, 1, 0))});
        }
        // The HUD places the icons on the sprint and jump buttons.
        auto icon = [&](const char* name) {
            return scene.find_object(name)->get_component<wp::ImageWidget>();
        };
        p.sprintimage = icon("SprintIcon");
        p.jumpimage = icon("JumpIcon");
        p.sprintsprite = {"icon_sprint_paw", "icon_sprint_claw"};
        p.jumpsprite = {"icon_jump_wolf", "icon_jump_bear"};
        p.particleSystem = GamePlayParts::DustEffectTemplate();
    });
    wp::log("level '" + level.name + "' built");
}

}  // namespace GameScenes
