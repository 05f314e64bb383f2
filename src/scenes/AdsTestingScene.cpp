// The ad test bench ("AdsTesting") and the test play scene it leads to ("gpscene"). The
// bench's test panel has a button per facade operation, one that opens "gpscene", the
// second rewarded video with its own completion hook and an ad-showing screen; the test
// scene shows the in-play banner and its back button returns to the bench at once
// (backseen).
#include <functional>
#include <string>

#include "ads/AdsTesting.h"
#include "ads/Adsshowing.h"
#include "ads/RewardSecEvent.h"
#include "core/SceneTable.h"
#include "effects/backseen.h"
#include "platform/engine/scene.h"
#include "platform/engine/visual.h"
#include "platform/graphics/camera.h"
#include "platform/graphics/light.h"
#include "platform/ui/button_widget.h"
#include "platform/ui/image_widget.h"
#include "platform/ui/text_widget.h"
#include "platform/ui/ui_layout.h"
#include "scenes/GamePlayParts.h"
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

void AddButton(wp::Scene& scene, wp::GameObject* parent, const char* name, glm::vec2 anchor,
               glm::vec2 offset, glm::vec2 size, const char* label, std::function<void()> action) {
    AddWidget(scene, parent, name, anchor, offset, size)
        ->add_component_with<wp::ButtonWidget>([&](wp::ButtonWidget& b) {
            b.label = label;
            b.add_listener(std::move(action));
        });
}

// A full-screen ad screen over the bench, hidden: while it stands the game is paused and
// silent (Adsshowing); its close button takes it away again.
wp::GameObject* AddAdScreen(wp::Scene& scene, wp::GameObject* canvas) {
    wp::GameObject* screen =
        AddWidget(scene, canvas, "AdScreenPanel", {0.5f, 0.5f}, {0, 0}, {1280, 720});
    screen->set_active(false);
    screen->get_component<wp::UiLayout>()->draw_layer = 1;  // above the bench's buttons
    screen->add_component_with<wp::ImageWidget>([](wp::ImageWidget& i) {
        i.color = {0, 0, 0, 0.85f};
    });
    screen->add_component<Adsshowing>();
    AddWidget(scene, screen, "AdScreenText", {0.5f, 0.5f}, {0, -40}, {600, 40})
        ->add_component<wp::TextWidget>("AD SCREEN: play paused, sound off");
    AddButton(scene, screen, "AdScreenClose", {0.5f, 0.5f}, {0, 60}, {200, 60}, "Close",
              [screen] { screen->set_active(false); });
    return screen;
}

}  // namespace

void BuildAdsTesting(wp::Scene& scene) {
    AddSceneLoader(scene);
    AddTestCamera(scene);
    wp::GameObject* canvas = scene.create_object("Canvas");
    AddWidget(scene, canvas, "Title", {0.5f, 0}, {0, 40}, {400, 40})
        ->add_component<wp::TextWidget>("Ad test bench");
    auto* bench = canvas->add_component<AdsTesting>();
    auto* second = canvas->add_component<RewardSecEvent>();
    wp::GameObject* screen = AddAdScreen(scene, canvas);

    const struct {
        const char* name;
        const char* label;
        std::function<void()> action;
    } buttons[] = {
        {"MainMenuInterButton", "Main-menu interstitial", [bench] { bench->ShowMainMenuInter(); }},
        {"GamePlayInterButton", "Play interstitial", [bench] { bench->ShowGamePlayInter(); }},
        {"RewardedButton", "Rewarded video", [bench] { bench->ShowMainMenuReward(); }},
        {"SecondRewardButton", "Second rewarded", [second] { second->ShowSecondReward(); }},
        {"MiniGameButton", "Mini-game", [bench] { bench->ShowGameWithAd(); }},
        {"DebuggerButton", "Debugger", [bench] { bench->ShowDebugger(); }},
        {"MenuBannerButton", "Menu banner", [bench] { bench->showbanner(); }},
        {"PlayBannerButton", "Play banner", [bench] { bench->Gpshowbannermax(); }},
        {"AppOpenButton", "App-open", [bench] { bench->showappopen(); }},
        {"MRecButton", "Medium rectangle", [bench] { bench->showbigbanner(); }},
        {"HideBannersButton", "Hide banners", [bench] { bench->destrorybanner(); }},
        {"PrintSettingsButton", "Print settings", [bench] { bench->showlangfu(); }},
        {"AdScreenButton", "Ad-showing screen", [screen] { screen->set_active(true); }},
        {"NextSceneButton", "Next scene", [bench] { bench->nextscene(); }},
    };
    // Four columns centred under the title, rows downwards; the corners stay free for the
    // banners and the medium rectangle.
    constexpr int kColumns = 4;
    const glm::vec2 size{250, 60}, step{270, 80}, first{-1.5f * step.x, 140};
    int at = 0;
    for (const auto& b : buttons) {
        const int column = at % kColumns;
        const int row = at / kColumns;
        const glm::vec2 offset = first + step * glm::vec2(column, row);
        AddButton(scene, canvas, b.name, {0.5f, 0}, offset, size, b.label, b.action);
        ++at;
    }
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
    // Below the band a top banner takes, which would take its presses.
    AddButton(scene, canvas, "BackButton", {0, 0}, {90, GamePlayParts::kTopAdBand + 40}, {140, 50},
              "Back", [back] { back->shiftbackseen(); });
}

}  // namespace GameScenes
