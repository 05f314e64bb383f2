// The mission around a level's content: the level roots and their handler, the quest dialog
// and the mission banner, the waves, the cut scene, the enemy health bar and the tutorial.
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "gameplay/GameplayManger.h"
#include "gameplay/PlayerManager.h"
#include "missions/AnimalManager.h"
#include "missions/CheckPlayer.h"
#include "missions/CutScenecotroller.h"
#include "missions/EnemyHealthBars.h"
#include "missions/EnemyNotification.h"
#include "missions/GameLevelCallHandler.h"
#include "missions/GameLevelCallManager.h"
#include "missions/LevelFightManager.h"
#include "missions/LevelStartDialogHandler.h"
#include "missions/QuestStarter.h"
#include "missions/Tutorial.h"
#include "missions/WaveManager.h"
#include "platform/actors/camera_path.h"
#include "platform/actors/character_controller.h"
#include "platform/engine/engine.h"
#include "platform/engine/visual.h"
#include "platform/physics/collider.h"
#include "platform/physics/terrain.h"
#include "platform/ui/button_widget.h"
#include "platform/ui/image_widget.h"
#include "platform/ui/minimap.h"
#include "platform/ui/slider_widget.h"
#include "platform/ui/text_widget.h"
#include "platform/ui/ui_layout.h"
#include "scenes/GamePlayParts.h"
#include "scenes/GameScenes.h"
#include "scenes/LevelData.h"

namespace GamePlayParts {
namespace {

using GameScenes::AddWidget;

glm::vec3 OnGround(const wp::Scene& scene, glm::vec3 p) {
    const wp::Terrain* ground = scene.find_component<wp::Terrain>(true);
    return ground != nullptr ? glm::vec3(p.x, ground->height_at(p.x, p.z) + p.y, p.z) : p;
}

wp::TextWidget* AddText(wp::Scene& scene, wp::GameObject* parent, const char* name,
                        glm::vec2 anchor, glm::vec2 offset, glm::vec2 size, std::string text) {
    return AddWidget(scene, parent, name, anchor, offset, size)
        ->add_component<wp::TextWidget>(std::move(text));
}

wp::ButtonWidget* AddButton(wp::Scene& scene, wp::GameObject* parent, const char* name,
                            glm::vec2 anchor, glm::vec2 offset, glm::vec2 size, std::string label,
                            std::function<void()> action) {
    return AddWidget(scene, parent, name, anchor, offset, size)
        ->add_component_with<wp::ButtonWidget>([&](wp::ButtonWidget& b) {
            b.label = std::move(label);
            if (action) b.add_listener(std::move(action));
        });
}

wp::GameObject* AddPanel(wp::Scene& scene, wp::GameObject* parent, const char* name,
                         glm::vec2 anchor, glm::vec2 offset, glm::vec2 size, glm::vec4 color) {
    wp::GameObject* panel = AddWidget(scene, parent, name, anchor, offset, size);
    panel->add_component_with<wp::ImageWidget>([&](wp::ImageWidget& i) { i.color = color; });
    return panel;
}

wp::GameObject* AddTrigger(wp::Scene& scene, wp::GameObject* parent, const char* name,
                           const LevelBox& box) {
    wp::GameObject* trigger = scene.create_object(name, parent);
    trigger->transform().set_position(OnGround(scene, box.position));
    trigger->add_component_with<wp::Collider>([&](wp::Collider& c) {
        wp::Collider::make_box(c, box.size, {0, box.size.y / 2, 0}, true);
    });
    return trigger;
}

// A beacon the tutorial points at in the world: a tall thin light column.
wp::GameObject* AddBeacon(wp::Scene& scene, wp::GameObject* parent, const char* name,
                          glm::vec3 at) {
    wp::GameObject* beacon = scene.create_object(name, parent);
    beacon->transform().set_position(at + glm::vec3(0, 2.0f, 0));
    AddVisual(*beacon, static_cast<int>(wp::VisualShape::Box), {0.35f, 4.0f, 0.35f},
              {1.0f, 0.85f, 0.2f, 0.6f});
    return beacon;
}

wp::ObjectTemplate EnemyTemplate(int enemy) {
    if (enemy == LevelWave::Zombie) return WaveZombieTemplate();
    if (enemy == LevelWave::Boss) return BossTemplate();
    return CreatureTemplate(enemy);
}

// The quest dialog and the mission banner, driven by the mission object's managers.
void BuildQuest(wp::Scene& scene, const LevelData& level, int level_index, GameplayManger& gm,
                wp::GameObject* mission, wp::GameObject* level_root) {
    // The banner names the mission while it is fresh; a yes, the dialog's countdown running
    // out or reaching the notification point closes it, and so does its own close button.
    // The objective line above it carries the mission's title; the banner says what to do.
    // It sits on the banner layer, below the panels and dialogs, which put it away while
    // they stand; a press on it stays on it. Opaque: the objective line under it does not
    // show through.
    wp::GameObject* banner = AddPanel(scene, mission, "MissionStartPanel", {0.5f, 0}, {0, 128},
                                      {540, 136}, {0.05f, 0.06f, 0.08f, 1});
    PlaceOnLayer(*banner, kBannerLayer, wp::UiBlock::Inside);
    AddText(scene, banner, "MissionStartText", {0.5f, 0}, {0, 128}, {500, 124},
            level.mission_details.empty() ? level.mission_title : level.mission_details);
    AddButton(scene, banner, "MissionStartClose", {0.5f, 0}, {256, kTopAdBand + 20}, {32, 32}, "x",
              [banner] { banner->set_active(false); });

    // A dialog like the play panels: modal, and one at a time (GameLevelCallManager opens it
    // only when no other modal one stands).
    wp::GameObject* dialog = AddPanel(scene, mission, "QuestDialog", {0.5f, 0.5f}, {0, -40},
                                      {600, 300}, {0.05f, 0.08f, 0.05f, 1});
    PlaceOnLayer(*dialog, kPanelLayer, wp::UiBlock::Screen);
    dialog->set_active(false);
    AddText(scene, dialog, "QuestDialogTitle", {0.5f, 0.5f}, {0, -160}, {560, 32},
            level.mission_title);
    wp::TextWidget* detail =
        AddText(scene, dialog, "QuestDetail", {0.5f, 0.5f}, {0, -90}, {560, 90}, "");
    wp::TextWidget* counter =
        AddText(scene, dialog, "QuestCounter", {0.5f, 0.5f}, {0, -20}, {160, 32}, "");

    auto* quest = mission->add_component_with<GameLevelCallManager>([&](GameLevelCallManager& q) {
        q.QuestDialogDetail = dialog;
        q.DetailDialogCounterText = counter;
        q.DetailOfQuestText = detail;
    });
    auto* buttons =
        mission->add_component_with<LevelStartDialogHandler>([&](LevelStartDialogHandler& h) {
            h.QDM = quest;
            h.missionstartpannel = banner;
            h.DetailText = detail;
        });
    AddButton(scene, dialog, "QuestYesButton", {0.5f, 0.5f}, {-180, 60}, {150, 52}, "Accept",
              [buttons] { buttons->DialogYes(); });
    AddButton(scene, dialog, "QuestContinueButton", {0.5f, 0.5f}, {0, 60}, {150, 52}, "Continue",
              [buttons] { buttons->ContinueClicked(); });
    AddButton(scene, dialog, "QuestAbortButton", {0.5f, 0.5f}, {180, 60}, {150, 52}, "Not now",
              [buttons] { buttons->AbordClicked(); });

    // The mission's own texts come from the level root; the quest starts with the mission.
    mission->add_component_with<QuestStarter>([&](QuestStarter& s) {
        s.levelRoot = level_root;
        s.levelIndex = level_index;
        s.objectiveText = gm.objectivetext;
    });
}

// The waves, on their own object so that a cut scene can hold them back.
wp::GameObject* BuildWaves(wp::Scene& scene, const LevelData& level, wp::GameObject* mission,
                           wp::GameObject* level_root) {
    wp::GameObject* object = scene.create_object("WaveManager", mission);
    object->add_component_with<WaveManager>([&](WaveManager& m) {
        for (size_t i = 0; i < level.waves.size(); ++i) {
            const LevelWave& w = level.waves[i];
            WaveManager::wave wave;
            for (const int enemy : w.enemies) wave.enemies.push_back(EnemyTemplate(enemy));
            wave.customSpawnPoint = w.custom_spawn_point;
            wave.nearPlayer = w.near_player;
            wave.waitBeforeNextWave = w.wait_before_next_wave;
            wave.rangeAroundPlayer = w.range_around_player;
            if (w.spawn_point) {
                wp::GameObject* point =
                    scene.create_object("WaveSpawnPoint" + std::to_string(i), level_root);
                point->transform().set_position(OnGround(scene, w.spawn_point->position));
                point->transform().set_rotation(
                    glm::angleAxis(glm::radians(w.spawn_point->yaw), glm::vec3(0, 1, 0)));
                wave.spawnPoint = point;
            }
            m.waves.push_back(std::move(wave));
        }
    });
    return object;
}

// A flight over the level with its title; the waves wait for its end or its skip.
void BuildCutScene(wp::Scene& scene, const LevelData& level, int level_number,
                   wp::GameObject* mission, wp::GameObject* waves) {
    const LevelCutScene& cut = *level.cut_scene;
    wp::GameObject* root = scene.create_object("CutScene", mission);
    root->set_active(false);
    root->add_component_with<wp::CameraPath>([&](wp::CameraPath& path) {
        for (const LevelCameraKey& k : cut.keys)
            path.keys.push_back({k.time, OnGround(scene, k.position), OnGround(scene, k.look_at)});
    });
    // The cut scene covers the whole screen above everything of play: while it runs only its
    // bands, titles and skip button are on the screen, and no press reaches the HUD.
    root->add_component_with<wp::UiLayout>([](wp::UiLayout& l) {
        l.size = {1280, 720};
        l.draw_layer = kCutSceneLayer;
        l.block = wp::UiBlock::Screen;
        l.hides_layers_from = std::numeric_limits<int>::min();
    });
    // Black bands above and below, as in a film; the titles sit in the lower one and the
    // skip button (drawn after) on it.
    AddPanel(scene, root, "CutSceneTopBand", {0.5f, 0}, {0, 75}, {1280, 150}, {0, 0, 0, 1});
    AddPanel(scene, root, "CutSceneBottomBand", {0.5f, 1}, {0, -60}, {1280, 120}, {0, 0, 0, 1});
    AddText(scene, root, "CutSceneTitle", {0.5f, 1}, {0, -80}, {720, 40}, cut.title);
    AddText(scene, root, "CutSceneMission", {0.5f, 1}, {0, -44}, {720, 32}, level.mission_title);

    wp::ButtonWidget* skip =
        AddButton(scene, mission, "SkipButton", {1, 1}, {-110, -40}, {180, 56}, "Skip >>", nullptr);
    skip->game_object()->get_component<wp::UiLayout>()->draw_layer = kCutSceneLayer;
    skip->game_object()->set_active(false);
    waves->set_active(false);
    auto* controller = scene.create_object("CutSceneController", mission)
                           ->add_component_with<CutScenecotroller>([&](CutScenecotroller& c) {
                               c.cutscene = root;
                               c.waveManager = waves;
                               c.LevelNo = level_number;
                               c.skipbtn = skip;
                           });
    skip->add_listener([controller] { controller->Skip(); });
}

// The enemy health bar under the wave message.
void BuildHealthBar(wp::Scene& scene) {
    wp::GameObject* canvas = AddPanel(scene, nullptr, "EnemyHealthBar", {0.5f, 0}, {0, 272},
                                      {320, 56}, {0, 0, 0, 0.45f});
    canvas->set_active(false);
    wp::TextWidget* name = AddText(scene, canvas, "EnemyName", {0.5f, 0}, {0, 258}, {300, 24}, "");
    auto* slider = AddWidget(scene, canvas, "EnemyHealthSlider", {0.5f, 0}, {0, 284}, {300, 16})
                       ->add_component<wp::SliderWidget>();
    scene.create_object("EnemyHealthBars")
        ->add_component_with<EnemyHealthBars>([&](EnemyHealthBars& bars) {
            bars.HealthBarCanvas = canvas;
            bars.healthBarSlider = slider;
            bars.healthBarText = name;
            bars.CreatureAITag = "Enemy";
        });
}

// What ends a lesson. A lesson about a control waits for that control; one that only
// shows something (the health offer, the minimap) has a Next button.
enum class Lesson { Trigger, Look, Sprint, Button, Reach, Read, Last };

struct TutorialStepText {
    const char* text;
    Lesson ends_by;
    const char* hud_object;  // the HUD object the lesson is about, or nullptr
    const char* button;  // the button whose press ends it, when not hud_object itself
};

// The first play's lessons: every control the HUD has, each shown from its own lesson on.
constexpr TutorialStepText kTutorialSteps[] = {
    {"Welcome, young wolf. Walk into the golden light: W A S D, the arrow keys, or the stick "
     "at the lower left.",
     Lesson::Trigger, nullptr, nullptr},
    {"Look around: drag across the screen, move the mouse with a button held, or push the "
     "right stick. The wheel brings the view closer.",
     Lesson::Look, nullptr, nullptr},
    {"The map at the top right shows the land around you: prey, foes, ponds, hunting grounds, "
     "and a gold diamond where a lesson sends you.",
     Lesson::Read, "Minimap", nullptr},
    {"Run: press Sprint, hold Shift, or push the stick to its rim, and move.", Lesson::Sprint,
     "SprintButton", nullptr},
    {"Bite with the Bite button, J, or a click. Hostile beasts bite back!", Lesson::Button,
     "Attack1Button", nullptr},
    {"Claw with the Claw button or K: a second blow while the bite cools down.", Lesson::Button,
     "Attack2Button", nullptr},
    // A full wolf eats the meat at once, before Eat could be pressed: reaching it is the
    // lesson.
    {"Hungry? Follow the arrow to the meat under the golden light and step onto it: eating "
     "wins back health, and Eat (or E) shows the meal.",
     Lesson::Reach, nullptr, "EatButton"},
    {"Thirst drains all the time. Follow the arrow to the pond, wade in and press Drink (or "
     "Q).",
     Lesson::Button, nullptr, "DrinkButton"},
    {"Leap with the Jump button or Space to get over rocks and out of reach.", Lesson::Button,
     "JumpButton", nullptr},
    {"Hurt in a fight? + fills your health bar for a short video.", Lesson::Read, "HealthButton",
     nullptr},
    {"Press ? to read your mission at any time.", Lesson::Button, "ObjectiveButton", nullptr},
    {"Press pause to stop the hunt whenever you need a rest, then Resume.", Lesson::Button,
     "PauseButton", nullptr},
    {"The pack counts on you. Survive the waves!", Lesson::Last, nullptr, nullptr},
};

// The character's controller once the character is placed, else nullptr.
wp::CharacterController* Character() {
    if (!PlayerManager::Instance.alive()) return nullptr;
    wp::GameObject* player = PlayerManager::Instance->CurrentPlayer.get();
    return player != nullptr ? player->get_component<wp::CharacterController>() : nullptr;
}

// A place is reached this near. [Units: m]
constexpr float kReach = 1.5f;
// The view turned this far from where it was as its lesson began. [Units: degrees]
constexpr float kLookTurn = 45.0f;

void BuildTutorial(wp::Scene& scene, const LevelData& level, wp::GameObject* game_controller,
                   wp::GameObject* mission, wp::GameObject* minimap, wp::GameObject* pause) {
    wp::GameObject* object = scene.create_object("Tutorial");
    wp::GameObject* panel = scene.create_object("TutorialPanel");
    // Between the stick and the action buttons, clear of both.
    constexpr float kDialogX = -25;
    wp::GameObject* dialog = AddPanel(scene, panel, "TutorialDialog", {0.5f, 1}, {kDialogX, -150},
                                      {680, 150}, {0.05f, 0.05f, 0.1f, 0.8f});
    dialog->set_active(false);
    wp::TextWidget* text =
        AddText(scene, dialog, "TutorialText", {0.5f, 1}, {kDialogX, -180}, {640, 80}, "");
    wp::GameObject* ring =
        AddWidget(scene, panel, "TutorialHighlight", {0, 0}, {640, 250}, {160, 160});
    ring->get_component<wp::UiLayout>()->radial = true;
    ring->add_component_with<wp::ImageWidget>([](wp::ImageWidget& i) {
        i.color = {1.0f, 0.85f, 0.2f, 0.5f};
    });
    ring->set_active(false);

    // World lessons point at beacons under the tutorial's own object, which the tutorial's
    // end switches off with it; each beacon is marked on the screen (an arrow at its edge
    // while it is out of view) and on the map. HUD lessons point at the real controls.
    auto world_point = [&](const char* beacon, glm::vec3 at) -> wp::GameObject* {
        wp::GameObject* b = AddBeacon(scene, object, beacon, OnGround(scene, at));
        // Just over the column's top (the beacon stands on its centre, 2 m up).
        b->add_component_with<wp::WorldMarker>([](wp::WorldMarker& m) { m.height = 2.6f; });
        return b;
    };
    const glm::vec3 move_target = level.tutorial ? level.tutorial->move_target : glm::vec3(0, 0, 8);
    std::vector<wp::GameObject*> world(std::size(kTutorialSteps), nullptr);
    world[0] = world_point("TutorialMoveBeacon", move_target);
    for (size_t k = 0; k < world.size(); ++k) {
        const std::string_view button =
            kTutorialSteps[k].button != nullptr ? kTutorialSteps[k].button : "";
        if (button == "EatButton" && !level.food.empty())
            world[k] = world_point("TutorialFoodBeacon", level.food.front());
        if (button == "DrinkButton" && !level.water.empty())
            world[k] = world_point("TutorialWaterBeacon", level.water.front().position);
    }
    if (level.tutorial) {
        AddTrigger(scene, object, "TutorialTrigger", level.tutorial->trigger)
            ->add_component<CheckPlayer>();
    }

    auto* tutorial = object->add_component_with<Tutorial>([&](Tutorial& t) {
        const int count = static_cast<int>(std::size(kTutorialSteps));
        for (int k = 0; k < count; ++k) {
            const TutorialStepText& lesson = kTutorialSteps[k];
            Tutorial::Step step;
            step.Dialouges = lesson.text;
            wp::GameObject* target = world[static_cast<size_t>(k)];
            if (lesson.hud_object != nullptr) {
                target = scene.find_object(lesson.hud_object);
                // Untaught controls stay hidden until their lesson, and at hand after it.
                if (target != nullptr) target->set_active(false);
                step.keepShown = true;
            }
            step.Object = target;
            if (lesson.ends_by == Lesson::Button || lesson.ends_by == Lesson::Reach) {
                const char* name = lesson.button != nullptr ? lesson.button : lesson.hud_object;
                if (wp::GameObject* b = scene.find_object(name))
                    step.actionButton = b->get_component<wp::ButtonWidget>();
            }
            step.waitsForTrigger = lesson.ends_by == Lesson::Trigger;
            if (lesson.ends_by == Lesson::Reach && target != nullptr) {
                const glm::vec3 at = target->transform().position();
                step.actionDone = [at] {
                    const wp::CharacterController* c = Character();
                    if (c == nullptr) return false;
                    const glm::vec3 me = c->transform().position();
                    return glm::length(glm::vec2(me.x - at.x, me.z - at.z)) < kReach;
                };
            }
            if (lesson.ends_by == Lesson::Sprint) {
                step.actionDone = [] {
                    const wp::CharacterController* c = Character();
                    return c != nullptr && c->speed() > c->walk_speed * 1.2f;
                };
            }
            if (lesson.ends_by == Lesson::Read || lesson.ends_by == Lesson::Last) {
                const bool last = lesson.ends_by == Lesson::Last;
                wp::ButtonWidget* next = AddButton(
                    scene, dialog, last ? "TutorialPlayButton" : "TutorialNextButton", {0.5f, 1},
                    {kDialogX + 250, -110}, {130, 48}, last ? "Play!" : "Next", nullptr);
                next->game_object()->set_active(false);
                step.pressToGoToNextStepButton = next->game_object();
                if (last)
                    t.completeTutorialButton = next;
                else
                    t.tutorialButtons.push_back(next);
            }
            t.Steps.push_back(std::move(step));
        }
        t.MainPanel = dialog;
        t.DialougeText = text;
        t.fadeImage = ring;
        t.pausebtn = pause;
        t.tutorialPanel = panel;
        t.gameController = game_controller;
        t.gamelevelCallManager = mission;
        t.minimap = minimap;
    });
    // Each step's highlight follows it; the first step is current as soon as the panel
    // shows, so no press is spent on a text already on the screen.
    for (Tutorial::Step& step : tutorial->Steps)
        step.On_Setp.add(tutorial, [tutorial] { tutorial->ActionOnCurrentStep(); });
    // The look lesson measures the turn from where the view was as it began.
    for (size_t k = 0; k < std::size(kTutorialSteps); ++k) {
        if (kTutorialSteps[k].ends_by != Lesson::Look) continue;
        auto from = std::make_shared<float>(0.0f);
        tutorial->Steps[k].On_Setp.add(tutorial, [from] {
            if (const wp::CharacterController* c = Character()) *from = c->camera_yaw();
        });
        tutorial->Steps[k].actionDone = [from] {
            const wp::CharacterController* c = Character();
            if (c == nullptr) return false;
            const float turned = std::remainder(c->camera_yaw() - *from, 360.0f);
            return std::abs(turned) >= kLookTurn;
        };
    }
    tutorial->init.add(tutorial, [tutorial] { tutorial->ContinueButtonF(0.0f); });
    AddButton(scene, dialog, "TutorialSkipButton", {0.5f, 1}, {kDialogX - 240, -110}, {150, 48},
              "Skip tutorial", [tutorial] { tutorial->Complete(); });
}

}  // namespace

int MaxWaveSize(const LevelData& level) {
    size_t most = 0;
    for (const LevelWave& w : level.waves) most = std::max(most, w.enemies.size());
    return static_cast<int>(most);
}

void BuildMission(wp::Scene& scene, const LevelData& level, const MissionPlace& place,
                  GameplayManger& gm) {
    wp::GameObject* level_root = place.level_root;
    level_root->add_component_with<LevelFightManager>([&](LevelFightManager& f) {
        f.Mission = level.mission_title;
        f.MissionDetails = level.mission_details;
    });

    // The mission and wave object: the tutorial, or on later plays its start, switches it
    // on; so does reaching the notification point.
    wp::GameObject* mission = scene.create_object("GameLevelCallManager");
    mission->set_active(false);
    gm.gamelevelmanager = mission;
    BuildQuest(scene, level, place.level_index, gm, mission, level_root);
    wp::GameObject* waves = BuildWaves(scene, level, mission, level_root);
    if (level.cut_scene) BuildCutScene(scene, level, place.level_index + 1, mission, waves);
    // Under the mission object, so that reaching it during the tutorial starts nothing.
    if (level.notification)
        AddTrigger(scene, mission, "EnemyNotification", *level.notification)
            ->add_component<EnemyNotification>();

    BuildHealthBar(scene);

    // Play waits for the tutorial: the managers disabled, the pause button and the minimap
    // hidden until it is done (or was done before).
    wp::GameObject* controller = gm.game_object();
    gm.set_enabled(false);
    if (auto* zombies = controller->get_component<AnimalManager>()) zombies->set_enabled(false);
    wp::GameObject* pause = scene.find_object("PauseButton");
    wp::GameObject* minimap = scene.find_object("Minimap");
    BuildTutorial(scene, level, controller, mission, minimap, pause);
    if (pause != nullptr) pause->set_active(false);
    if (minimap != nullptr) minimap->set_active(false);
}

}  // namespace GamePlayParts
