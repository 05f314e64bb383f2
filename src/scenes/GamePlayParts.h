// The pieces the GamePlay builder puts together: the HUD, the character and creature
// templates, and the level content read from the level file.
#pragma once

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/engine/scene.h"
#include "platform/ui/ui_layout.h"

class GameplayManger;
struct LevelData;

namespace GamePlayParts {

// The strip along the top of the screen left to a top banner ad (the direct network's
// adaptive banner is the full width and this tall); the HUD's top row sits below it.
// [Units: reference pixels]
inline constexpr float kTopAdBand = 60;

// The play screen's draw layers, bottom to top, over the world: the HUD (bars, buttons,
// wave texts, minimap, enemy bar), the banners (the mission banner, the tutorial's dialog),
// the panels and dialogs (one at a time; a dialog that comes while a modal one stands
// waits), and the cut scene, which covers everything below it. Ads on the full screen and
// ad banners are drawn above all of them by the window.
inline constexpr int kHudLayer = 0;
inline constexpr int kBannerLayer = 1;
inline constexpr int kPanelLayer = 2;
inline constexpr int kCutSceneLayer = 3;
// Puts `widget` (which carries a UiLayout) on a play layer with what it does to presses;
// a panel or dialog also puts the banners away while it stands.
void PlaceOnLayer(wp::GameObject& widget, int layer, wp::UiBlock block);
// A panel's backing: opaque, so that no text of a lower layer shows through it.
inline constexpr glm::vec4 kPanelColour{0.06f, 0.07f, 0.09f, 1.0f};

// Layers: spawn zones sit on their own layer so the character's probe finds only them.
inline constexpr int SpawnZoneLayer = 8;
inline constexpr int CreatureLayer = 9;

// Character slots in the player record's order: 0-2 wolves, 3-4 bears.
inline constexpr int CharacterCount = 5;
bool IsBear(int slot);
// Character `slot`'s body as a player sees it: a quadruped of its size and colours, with
// the motions of its actions. The play scene's character and the menu's model on the stand
// are drawn alike. [Limit: 0 <= slot < CharacterCount]
void AddCharacterVisual(wp::GameObject& object, int slot);

// Creates every HUD widget and panel and wires the manager's fields and the buttons.
void BuildHud(wp::Scene& scene, GameplayManger& manager);
// The minimap object of the HUD (GamePlayMinimap.cpp).
wp::GameObject* AddMinimap(wp::Scene& scene, wp::GameObject* canvas);

wp::ObjectTemplate CharacterTemplate(int slot);
// A creature of a pool kind (Ai_Spawner::AnimalTypes value 0..7).
wp::ObjectTemplate CreatureTemplate(int kind);
wp::ObjectTemplate ZombieTemplate();
// A zombie of a wave: the wave counts it, not the zombie zone (whose quota and clearing
// belong to the zone's own zombies).
wp::ObjectTemplate WaveZombieTemplate();
wp::ObjectTemplate BossTemplate();
wp::ObjectTemplate DustEffectTemplate();

// Ground, obstacles, water, food, spawn zones, the pool and the zombie zone, under the
// level's root; builds the navigation mesh from the ground and obstacles.
void BuildLevel(wp::Scene& scene, const LevelData& level, GameplayManger& manager,
                wp::GameObject* root);
// Where the chosen level sits among the scene's level roots.
struct MissionPlace {
    wp::GameObject* level_root = nullptr;  // the chosen level's root (its content below it)
    int level_index = 0;  // 0-based, as "CurrentLevsls" counts
};
// The mission around the level (GamePlayMission.cpp): its texts on the level root, the
// quest dialog, the waves, a cut scene, the notification point, the enemy health bar and
// the tutorial, which holds play back until it is done. After the HUD and the level.
void BuildMission(wp::Scene& scene, const LevelData& level, const MissionPlace& place,
                  GameplayManger& manager);
// The most enemies one wave of the level places.
int MaxWaveSize(const LevelData& level);

// The sun, the view camera's rendering state, water surfaces with their reflection, a boat
// and a buoy, and the diagnostics (GamePlayEffects.cpp). After the HUD and the level.
void BuildEffects(wp::Scene& scene);

// A plain visible box or shape, used by the level and the templates.
void AddVisual(wp::GameObject& object, int shape, glm::vec3 size, glm::vec4 color,
               glm::vec4 accent = glm::vec4(0.2f, 0.2f, 0.2f, 1.0f));

}  // namespace GamePlayParts
