#include "ads/AdmobManager.h"
#include "ads/MaxAdManager.h"
#include "ads/RemoteConfig_Script.h"
#include "ads/StartUpMRec.h"
#include "core/MaxStarter.h"
#include "core/SceneTable.h"
#include "platform/engine/scene.h"
#include "platform/ui/text_widget.h"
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
    // The once-per-run fetch belongs to the start-up: runs that open a later scene first
    // keep the default settings. On the facade's object, after the facade whose settings
    // it overwrites, so it survives with it and later scenes still read its switches.
    scene.find_object("AdsManager")->add_component<RemoteConfig_Script>();
    wp::GameObject* starter = scene.create_object("MaxStarter");
    starter->add_component_with<MaxStarter>(
        [](MaxStarter& s) { s.nextSceneName = std::string(SceneTable::MainMenu); });
    AddSceneLoader(scene);

    // The title while the ad services start; the loading screen takes over at the hand-over.
    // The wait carries the start-up medium rectangle (5 s) and an app-open ad (10 s); the
    // canvas closing with the scene hides the medium rectangle.
    wp::GameObject* canvas = scene.create_object("Canvas");
    canvas->add_component<StartUpMRec>();
    AddWidget(scene, canvas, "Title", {0.5f, 0.4f}, {0, 0}, {600, 60})
        ->add_component<wp::TextWidget>("WILDPAW");
    AddWidget(scene, canvas, "Tagline", {0.5f, 0.4f}, {0, 60}, {600, 36})
        ->add_component<wp::TextWidget>("Hunt, drink, survive the wild");
}

}  // namespace GameScenes
