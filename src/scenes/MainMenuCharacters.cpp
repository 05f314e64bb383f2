#include <algorithm>
#include <cstddef>
#include <string>

#include <glm/gtc/quaternion.hpp>

#include "core/PlayerData.h"
#include "menu/CameraInputDemo.h"
#include "menu/CameraRigView.h"
#include "menu/MmenuManager.h"
#include "menu/PlayerSelection.h"
#include "menu/Turntable.h"
#include "platform/actors/animator.h"
#include "platform/actors/camera_path.h"
#include "platform/engine/game_object.h"
#include "platform/engine/scene.h"
#include "platform/engine/visual.h"
#include "platform/ui/button_widget.h"
#include "platform/ui/image_widget.h"
#include "platform/ui/text_widget.h"
#include "scenes/GamePlayParts.h"
#include "scenes/MainMenuParts.h"

namespace MainMenuParts {
namespace {

// The stand lies at the world origin; the models on it face -Z, towards the rig.
constexpr float kStandHeight = 0.3f;
constexpr glm::vec3 kRigPosition{0, 1.6f, -5};
constexpr glm::vec3 kRigLookAt{0, 0.8f, 0};
// The look points lie on an arc around the stand, this far apart, so each step glides the
// rig a little around the model; every one of them frames the whole stand, since the rig's
// index and the character shown are counted apart.
constexpr float kLookStepDegrees = 10;
constexpr glm::vec4 kLockColour{0.55f, 0.16f, 0.14f, 0.95f};

// One stat: its label and the colour of its bar.
struct Stat {
    const char* label;
    glm::vec4 color;
};

wp::ImageWidget* StatBar(const GameScenes::MenuUi& ui, wp::GameObject* panel, const Stat& stat,
                         float y) {
    ui.Text(std::string(stat.label) + "Label", panel, {0, 0.5f}, {110, y}, stat.label, {160, 36});
    ui.Image(std::string(stat.label) + "Back", panel, {0, 0.5f}, {320, y}, {240, 22},
             {0.08f, 0.09f, 0.11f, 0.75f});
    return ui.Image(std::string(stat.label) + "Bar", panel, {0, 0.5f}, {320, y}, {240, 22},
                    stat.color);
}

// The stand, and under it every character's model (hidden until shown), turning slowly.
wp::GameObject* BuildStand(wp::Scene& scene, MmenuManager& menu, wp::GameObject*& startPlayer) {
    wp::GameObject* root = scene.create_object("PlayerFbxRoot");
    root->set_active(false);
    wp::GameObject* stand = scene.create_object("Stand", root);
    GamePlayParts::AddVisual(*stand, static_cast<int>(wp::VisualShape::Box),
                             {3.0f, kStandHeight, 3.0f}, {0.3f, 0.29f, 0.28f, 1});
    stand->get_component<wp::Visual>()->offset = {0, kStandHeight / 2, 0};
    startPlayer = scene.create_object("StartPlayer", stand);
    startPlayer->set_active(false);
    startPlayer->transform().set_local_position({0, kStandHeight, 0});
    GamePlayParts::AddVisual(*startPlayer, static_cast<int>(wp::VisualShape::Plane),
                             {2.5f, 0.02f, 2.5f}, {0.72f, 0.66f, 0.5f, 1});

    wp::GameObject* turntable = scene.create_object("Turntable", root);
    turntable->transform().set_local_position({0, kStandHeight, 0});
    turntable->add_component<Turntable>();
    const std::vector<DataContainerPlayer> characters = PlayerData::GameCharacters();
    const std::size_t count =
        std::min(characters.size(), static_cast<std::size_t>(GamePlayParts::CharacterCount));
    menu.PlayerModels.clear();
    for (std::size_t slot = 0; slot < count; ++slot) {
        wp::GameObject* model = scene.create_object(characters[slot].name, turntable);
        model->set_active(false);
        model->transform().set_local_rotation(
            glm::angleAxis(glm::radians(180.0f), glm::vec3(0, 1, 0)));
        GamePlayParts::AddCharacterVisual(*model, static_cast<int>(slot));
        // Standing, not fallen: an animal with no animator is drawn as a carcass.
        model->add_component<wp::Animator>();
        menu.PlayerModels.emplace_back(model);
    }
    return root;
}

// The rig (off until the menu drives into the selection) and its look points.
CameraInputDemo* BuildCameraRig(wp::Scene& scene, std::size_t lookPoints,
                                wp::GameObject* startPlayer) {
    wp::GameObject* look = scene.create_object("CameraLook");
    look->set_tag("MainCamera");
    look->transform().set_position(kRigPosition);
    look->transform().set_rotation(wp::look_rotation(kRigPosition, kRigLookAt));
    look->add_component<CameraRigView>();
    look->set_active(false);

    wp::GameObject* rig = scene.create_object("CameraRig");
    return rig->add_component_with<CameraInputDemo>([&](CameraInputDemo& demo) {
        demo.CameraLook = look;
        demo.StartPlayer = startPlayer;
        const float middle = (static_cast<float>(lookPoints) - 1) / 2;
        for (std::size_t k = 0; k < lookPoints; ++k) {
            wp::GameObject* point = scene.create_object("LookPosition" + std::to_string(k), rig);
            const float degrees = (static_cast<float>(k) - middle) * kLookStepDegrees;
            const glm::vec3 at =
                glm::angleAxis(glm::radians(degrees), glm::vec3(0, 1, 0)) * kRigPosition;
            point->transform().set_position(at);
            point->transform().set_rotation(wp::look_rotation(at, kRigLookAt));
            demo.LookPosition.emplace_back(point);
        }
    });
}

}  // namespace

wp::GameObject* BuildCharacterSelection(const GameScenes::MenuUi& ui, MmenuManager& menu) {
    wp::Scene& scene = ui.scene;
    wp::GameObject* startPlayer = nullptr;
    wp::GameObject* fbxRoot = BuildStand(scene, menu, startPlayer);
    CameraInputDemo* rig = BuildCameraRig(scene, menu.PlayerModels.size(), startPlayer);

    // Full screen and clear: the stand shows through between the widgets at the sides.
    wp::GameObject* panel = ui.Panel("CharacterSelection", "CHOOSE YOUR ANIMAL", {1280, 720}, 0);
    panel->get_component<wp::ImageWidget>()->color = {0, 0, 0, 0};

    wp::ImageWidget* bars[4];
    const Stat stats[4] = {{"Health", {0.85f, 0.25f, 0.25f, 1}},
                           {"Damage", {0.95f, 0.6f, 0.2f, 1}},
                           {"Thirst", {0.3f, 0.6f, 0.95f, 1}},
                           {"Hunger", {0.55f, 0.8f, 0.3f, 1}}};
    for (int k = 0; k < 4; ++k) bars[k] = StatBar(ui, panel, stats[k], -90.0f + 60.0f * k);

    // The name of the animal on the stand, and a lock under it while it is still for sale.
    wp::TextWidget* name = ui.Text("CharacterName", panel, {0.5f, 0.5f}, {0, -262}, "", {560, 44});
    wp::ImageWidget* lock =
        ui.Image("CharacterLock", panel, {0.5f, 0.5f}, {0, -218}, {170, 34}, kLockColour);
    lock->game_object()->add_component<wp::TextWidget>("LOCKED");
    lock->game_object()->set_active(false);

    wp::TextWidget* congratulation = ui.Text("CongratulationText", panel, {0.5f, 0.5f}, {0, -230},
                                             "Congratulations! Unlocked", {520, 40});
    congratulation->game_object()->set_active(false);

    auto* selection = panel->add_component_with<PlayerSelection>([&](PlayerSelection& s) {
        s.menuManger = &menu;
        s.congurlationtext = congratulation;
        s.PlayerFbxRoot = fbxRoot;
        s.Health = bars[0];
        s.Damage = bars[1];
        s.Thirst = bars[2];
        s.Hunger = bars[3];
        s.characterName = name;
        s.lockMark = lock->game_object();
        for (const DataContainerPlayer& character : PlayerData::GameCharacters())
            s.characterNames.push_back(character.name);
    });

    // The buttons reach the components through handles: a press after either is gone does
    // nothing.
    const wp::Handle<PlayerSelection> chooser = selection;
    const wp::Handle<CameraInputDemo> glide = rig;
    const wp::Handle<MmenuManager> manager = &menu;
    selection->BuyButton = ui.Button("BuyButton", panel, {1, 0.5f}, {-170, 0}, "Buy", [chooser] {
                                 if (chooser) chooser->Unlock();
                             })->game_object();
    selection->selectbtn =
        ui.Button("SelectButton", panel, {1, 0.5f}, {-170, 0}, "Select", [chooser, manager] {
              if (chooser) chooser->EuiptThisPlayer();
              if (manager) manager->levelselectionopen();
          })->game_object();
    // The price goes with the buy button: it is set for every character shown, and seen
    // only for one that can be bought.
    ui.Text("PriceLabel", selection->BuyButton.get(), {1, 0.5f}, {-170, -110}, "Price", {240, 36});
    selection->BuyPrice =
        ui.Text("BuyPrice", selection->BuyButton.get(), {1, 0.5f}, {-170, -70}, "0", {240, 36});
    selection->BuyButton->set_active(false);
    selection->selectbtn->set_active(false);
    for (std::size_t k = 0; k < menu.PlayerModels.size(); ++k) {
        wp::GameObject* watch = ui.Button("WatchVideoButton" + std::to_string(k), panel, {1, 0.5f},
                                          {-170, 80}, "Watch video",
                                          [chooser] {
                                              if (chooser) chooser->ShowRewardedAddForTempPlayer();
                                          })
                                    ->game_object();
        watch->set_active(false);
        selection->watchvideobutton.emplace_back(watch);
    }

    // Next and previous step both the selection and the rig, each with its own counter.
    wp::GameObject* next = ui.Button("NextButton", panel, {0.5f, 0.5f}, {130, 235}, ">",
                                     [chooser, glide] {
                                         if (chooser) chooser->NextPlayer();
                                         if (glide) glide->Next_Function();
                                     },
                                     {90, 90})
                               ->game_object();
    ui.Button("PreviousButton", panel, {0.5f, 0.5f}, {-130, 235}, "<",
              [chooser, glide] {
                  if (chooser) chooser->PreviousPlayer();
                  if (glide) glide->Previous_Function();
              },
              {90, 90});
    rig->NextButton = next;
    // The way back is the menu's own back button, which the selection shows once it has
    // settled (0.4 s).
    return panel;
}

}  // namespace MainMenuParts
