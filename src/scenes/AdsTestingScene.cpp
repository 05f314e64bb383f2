// The ad test bench ("AdsTesting") and the test play scene it leads to ("gpscene"). The
// bench's test panel, with a button per facade operation and the one that opens
// "gpscene", joins with the ad placement work; the test scene shows the in-play banner and
// its back button returns to the bench at once (backseen).
#include <string>

#include "core/SceneTable.h"
#include "effects/backseen.h"
#include "platform/engine/scene.h"
#include "platform/engine/visual.h"
#include "platform/graphics/camera.h"
#include "platform/graphics/light.h"
#include "platform/ui/button_widget.h"
#include "platform/ui/text_widget.h"
#include "scenes/GameScenes.h"

namespace GameScenes {
namespace {

void AddTestCamera(wp::Scene& scene) {
    wp::GameObject* view = scene.create_object("MainCamera");
    view->set_tag("MainCamera");
    view->transform().set_position({0, 4, -10});
    view->transform().set_rotation(glm::angleAxis(glm::radians(15.0f), glm::vec3(1, 0, 0)));
    view->add_component_with<wp::Camera>([](wp::Camera& c) {
        c.clear_flags = wp::CameraClearFlags::SolidColor;
        c.background_color = {0.12f, 0.14f, 0.18f, 1};
    });
}

}  // namespace

void BuildAdsTesting(wp::Scene& scene) {
    AddSceneLoader(scene);
    AddTestCamera(scene);
    wp::GameObject* canvas = scene.create_object("Canvas");
    AddWidget(scene, canvas, "Title", {0.5f, 0}, {0, 40}, {400, 40})
        ->add_component<wp::TextWidget>("Ad test bench");
}

void BuildGpScene(wp::Scene& scene) {
    AddTestCamera(scene);
    scene.create_object("Directional Light")
        ->add_component<wp::Light>()
        ->transform()
        .set_rotation(glm::angleAxis(glm::radians(50.0f), glm::vec3(1, 0, 0)));
    wp::GameObject* ground = scene.create_object("Ground");
    ground->add_component_with<wp::Visual>([](wp::Visual& v) {
        v.shape = wp::VisualShape::Plane;
        v.size = {40, 0.1f, 40};
        v.color = {0.35f, 0.55f, 0.25f, 1};
    });

    wp::GameObject* canvas = scene.create_object("Canvas");
    auto* back = canvas->add_component<backseen>();
    AddWidget(scene, canvas, "BackButton", {0, 0}, {90, 40}, {140, 50})
        ->add_component_with<wp::ButtonWidget>([back](wp::ButtonWidget& b) {
            b.label = "Back";
            b.add_listener([back] { back->shiftbackseen(); });
        });
}

}  // namespace GameScenes
