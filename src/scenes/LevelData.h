// A level's content as the level designer writes it: one JSON file per level under
// assets/levels/. The GamePlay builder turns it into scene objects.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

struct LevelPose {
    glm::vec3 position{0.0f};
    float yaw = 0;  // degrees around Y, 0 = +Z
};

struct LevelBox {
    glm::vec3 position{0.0f};
    glm::vec3 size{1.0f};
};

struct LevelZone {
    std::string name;
    int kind = 0;  // Ai_Spawner::AnimalTypes value (8 = random)
    int batch_min = 1;  // batch sizes from batch_min up to, not including, batch_max
    int batch_max = 2;
    float invisible_distance = 60;
    float scatter_radius = 10;
    glm::vec3 position{0.0f};
    glm::vec3 size{20, 6, 20};  // the zone's trigger volume
    std::vector<glm::vec3> spots;  // spot 0 is never used by the spawner
    int checkers = 0;  // navigation checkers placed under the zone
};

struct LevelZombieZone {
    bool enabled = false;
    int max_zombies = 20;
    float min_radius = 5;
    float max_radius = 15;
    float start_time = 0;
    std::string zone_name = "ZombieZone";
};

// One wave of the level's fight, deployed by the wave manager in file order.
struct LevelWave {
    // Enemy kinds beyond the pool's eight (Ai_Spawner::AnimalTypes 0..7).
    static constexpr int Zombie = 8;
    static constexpr int Boss = 9;  // the bear boss
    std::vector<int> enemies;  // one entry per enemy, in placement order
    bool custom_spawn_point = false;  // place at spawn_point (around the player without one)
    bool near_player = false;  // place at random points around the player
    std::optional<LevelPose> spawn_point;
    float wait_before_next_wave = 0;  // [Units: s] pause before this wave, after the one before
    float range_around_player = 10;  // [Units: m]
};

struct LevelTutorial {
    LevelBox trigger;  // an animal entering it advances the tutorial
    glm::vec3 move_target{0.0f};  // the marker the "move" step highlights
};

struct LevelCameraKey {
    float time = 0;  // [Units: s] from the start of the flight
    glm::vec3 position{0.0f};  // y above the ground, like every position
    glm::vec3 look_at{0.0f};
};

// A scripted camera flight over the level, played before its waves.
struct LevelCutScene {
    std::string title;
    std::vector<LevelCameraKey> keys;  // times strictly increasing from 0
};

struct LevelData {
    std::string name;
    glm::vec2 ground_size{200, 200};
    int ground_resolution = 65;
    float ground_relief = 3;
    uint32_t ground_seed = 1;
    std::vector<LevelPose> spawn_points;
    std::vector<LevelBox> obstacles;
    std::vector<LevelBox> water;
    std::vector<glm::vec3> food;
    std::vector<LevelZone> zones;
    std::array<int, 8> pool_sizes{};  // copies per creature kind, in kind order
    LevelZombieZone zombies;
    bool boss = false;  // the boss loader starts enabled
    // The mission component's own defaults stand when the file gives no texts.
    std::string mission_title = "Robbery";
    std::string mission_details;
    std::vector<LevelWave> waves;  // at least one, each placeable
    std::optional<LevelBox> notification;  // the player entering it starts the mission
    std::optional<LevelTutorial> tutorial;
    std::optional<LevelCutScene> cut_scene;
};

// What a level file may ask for. A file outside any bound is refused as a whole, with one
// error naming the file and the field: the bounds keep a hand-edited or damaged file from
// exhausting memory or time when the scene is built.
struct LevelBounds {
    static constexpr size_t MaxFileBytes = 1 << 20;  // the shipped files are a few KB
    static constexpr size_t MaxNameLength = 64;  // level, zone, zombie-zone and cut-scene names
    // The play scene's navigation mesh is one tile of 1 m cells; 400 m a side keeps its
    // build within the opening's budget (BM_GamePlayOpen). [Units: m]
    static constexpr float MinGroundSize = 20;
    static constexpr float MaxGroundSize = 400;
    static constexpr int MinGroundResolution = 2;
    static constexpr int MaxGroundResolution = 1025;
    static constexpr float MaxRelief = 50;  // [Units: m]
    // Positions lie on the ground: x and z inside its rectangle; y, the height above the
    // ground, in [MinHeight, MaxHeight]. [Units: m]
    static constexpr float MinHeight = -10;
    static constexpr float MaxHeight = 100;
    static constexpr float MaxYaw = 360;  // [-MaxYaw, MaxYaw] degrees
    // Each side of a rock, a pond or a trigger volume (zone, notification, tutorial). [Units: m]
    static constexpr float MinBoxSide = 0.1f;
    static constexpr float MaxObstacleSide = 100;
    static constexpr float MaxWaterSide = 200;
    static constexpr float MaxZoneSide = 200;
    static constexpr size_t MaxSpawnPoints = 32;
    static constexpr size_t MaxObstacles = 256;
    static constexpr size_t MaxWater = 32;
    static constexpr size_t MaxFood = 64;
    static constexpr size_t MaxZones = 32;
    static constexpr size_t MaxSpots = 32;  // per zone, at least two
    static constexpr int MaxCheckers = 16;  // per zone
    static constexpr int MaxBatch = 33;  // a batch's exclusive upper bound: 32 creatures
    static constexpr float MaxDistance = 1000;  // a zone's invisibleDistance [Units: m]
    static constexpr float MaxScatterRadius = 100;  // [Units: m]
    static constexpr int MaxPoolPerKind = 200;
    static constexpr int MaxPoolTotal = 1000;
    static constexpr int MaxZombies = 200;
    static constexpr float MaxZombieRadius = 100;  // [Units: m]
    static constexpr float MaxStartTime = 3600;  // [Units: s]
    static constexpr size_t MaxMissionTitle = 64;  // [Units: bytes]
    static constexpr size_t MaxMissionDetails = 400;  // [Units: bytes]
    // A wave's enemies are created from templates, not pooled, and all chase the character
    // at once: these keep the crowd and the fight within what a level was sized for.
    static constexpr size_t MaxWaves = 16;
    static constexpr int MaxWaveEnemies = 40;  // per wave, and per [kind, count] pair
    static constexpr float MaxWaveWait = 600;  // [Units: s]
    static constexpr float MinWaveRange = 1;  // [Units: m]
    static constexpr float MaxWaveRange = 100;  // [Units: m]
    static constexpr size_t MinCameraKeys = 2;
    static constexpr size_t MaxCameraKeys = 32;
    static constexpr float MaxCutSceneTime = 60;  // the last key's time [Units: s]
};

class LevelLoader {
public:
    // Reads and checks a level file. On failure returns false and sets `error` to a text
    // naming the file and the fault (e.g. "level1.json: zones[2].batch: expected [min, max]").
    // Only a regular file of at most LevelBounds::MaxFileBytes is read.
    static bool Load(const std::string& path, LevelData& out, std::string& error);
    // Parses level JSON text; `source` names it in errors.
    static bool Parse(const std::string& text, const std::string& source, LevelData& out,
                      std::string& error);
    // The level file for a level number (1-based) in the assets folder.
    static std::string PathFor(int64_t level_number);
    // The shipped levels: level files numbered from 1 without a gap (at most kMaxLevelFiles).
    static int64_t ShippedLevelCount();
    static constexpr int64_t kMaxLevelFiles = 1000;
};
