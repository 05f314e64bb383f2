// The game's scenes: the build list and what each scene holds.
#pragma once

#include <string_view>

#include <glm/vec2.hpp>

namespace wp {
class Engine;
class GameObject;
class Scene;
class SceneLoader;
struct ObjectTemplate;
}  // namespace wp

namespace GameScenes {

// Registers every scene in build order: StartUp (0), MainMenu (1), GamePlay (2),
// AdsTesting (3), gpscene (4).
void RegisterAll(wp::Engine& engine);

// Creates what the start-up scene leaves alive across scene changes (the ad facade), for
// runs that open another scene first.
void CreateStartUpSurvivors(wp::Scene& scene);

// Creates the player data store as the main menu would, for runs that start past it.
void CreatePlayerDataStore(wp::Engine& engine);

// Adds the scene loader, with its loading screen, that scenes change scene through.
wp::SceneLoader* AddSceneLoader(wp::Scene& scene);

// Adds a widget object named `name` under `parent` with its screen layout (anchor and
// offset of its centre, size; in reference pixels of the 1280x720 screen).
wp::GameObject* AddWidget(wp::Scene& scene, wp::GameObject* parent, const char* name,
                          glm::vec2 anchor, glm::vec2 offset, glm::vec2 size);

// The player data store's template: the store and its authoring data on one object.
wp::ObjectTemplate PlayerDataStoreTemplate();

// Scene builders.
void BuildStartUp(wp::Scene& scene);
void BuildMainMenu(wp::Scene& scene);
void BuildGamePlay(wp::Scene& scene);
void BuildAdsTesting(wp::Scene& scene);
void BuildGpScene(wp::Scene& scene);

}  // namespace GameScenes
