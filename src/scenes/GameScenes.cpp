/*
 * Hands the engine one builder function per scene name, and can instantiate the player data store
 * from its template on request.
 */
#include "scenes/GameScenes.h"

#include "core/SceneTable.h"
#include "platform/engine/engine.h"

namespace GameScenes {

void RegisterAll(wp::Engine& engine) {
    // Calls follow the header's build order, so keep both in step.
    engine.add_scene(std::string(SceneTable::StartUp), BuildStartUp);
    engine.add_scene(std::string(SceneTable::MainMenu), BuildMainMenu);
    engine.add_scene(std::string(SceneTable::GamePlay), BuildGamePlay);
    engine.add_scene(std::string(SceneTable::AdsTesting), BuildAdsTesting);
    engine.add_scene(std::string(SceneTable::GpScene), BuildGpScene);
}

void CreatePlayerDataStore(wp::Engine& engine) {
    engine.instantiate(PlayerDataStoreTemplate());
}

}  // namespace GameScenes
