#include "platform/engine/scene.h"
#include "scenes/GameScenes.h"

namespace GameScenes {

// The play scene's content (HUD, character, creatures, level) arrives with the gameplay
// work; until then it holds what every scene needs to change scene.
void BuildGamePlay(wp::Scene& scene) { AddSceneLoader(scene); }

}  // namespace GameScenes
