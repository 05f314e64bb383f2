// A level's content as the level designer writes it: one JSON file per level under
// assets/levels/. The GamePlay builder turns it into scene objects.
#pragma once

#include <array>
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
};

class LevelLoader {
public:
    // Reads and checks a level file. On failure returns false and sets `error` to a text
    // naming the file and the fault (e.g. "level1.json: zones[2].batch: expected [min, max]").
    static bool Load(const std::string& path, LevelData& out, std::string& error);
    // Parses level JSON text; `source` names it in errors.
    static bool Parse(const std::string& text, const std::string& source, LevelData& out,
                      std::string& error);
    // The level file for a level number (1-based) in the assets folder.
    static std::string PathFor(int level_number);
};
