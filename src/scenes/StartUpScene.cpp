#include "ads/AdmobManager.h"
#include "ads/MaxAdManager.h"
#include "core/MaxStarter.h"
#include "core/SceneTable.h"
#include "platform/engine/scene.h"
#include "scenes/GameScenes.h"

namespace GameScenes {

void CreateStartUpSurvivors(wp::Scene& scene) {
    wp::GameObject* ads = scene.create_object("AdsManager");
    wp::GameObject* direct = scene.create_object("AdmobManager", ads);
    auto* admob = direct->add_component<AdmobManager>();
    ads->add_component_with<MaxAdManager>([admob](MaxAdManager& m) { m.admobManager = admob; });
}

void BuildStartUp(wp::Scene& scene) {
    CreateStartUpSurvivors(scene);
    wp::GameObject* starter = scene.create_object("MaxStarter");
    starter->add_component_with<MaxStarter>(
        [](MaxStarter& s) { s.nextSceneName = std::string(SceneTable::MainMenu); });
    AddSceneLoader(scene);
}

}  // namespace GameScenes
