// The shipped levels: each reads, is a mission that can be won, and rises in difficulty.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "platform/engine/engine.h"
#include "platform/nav/nav_mesh.h"
#include "platform/physics/terrain.h"
#include "platform/store/atomic_file.h"
#include "platform/store/debug_log.h"
#include "platform/store/prefs.h"
#include "scenes/GameRun.h"
#include "scenes/LevelData.h"
#include "support/TempFolder.h"

namespace {

std::vector<LevelData> ShippedLevels() {
    std::vector<LevelData> levels;
    for (int n = 1; wp::file_exists(LevelLoader::PathFor(n)); ++n) {
        LevelData level;
        std::string error;
        EXPECT_TRUE(LevelLoader::Load(LevelLoader::PathFor(n), level, error)) << error;
        levels.push_back(level);
    }
    return levels;
}

size_t EnemyCount(const LevelData& level) {
    return std::accumulate(level.waves.begin(), level.waves.end(), size_t{0},
                           [](size_t sum, const LevelWave& w) { return sum + w.enemies.size(); });
}

// Where the mission puts something on foot: the player's spawn points, the waves' fixed
// spawn points, the notification volume and the tutorial's trigger and marker.
std::vector<glm::vec3> PlacesOnFoot(const LevelData& level) {
    std::vector<glm::vec3> places;
    for (const LevelPose& p : level.spawn_points) places.push_back(p.position);
    for (const LevelWave& w : level.waves)
        if (w.custom_spawn_point && w.spawn_point) places.push_back(w.spawn_point->position);
    if (level.notification) places.push_back(level.notification->position);
    if (level.tutorial) {
        places.push_back(level.tutorial->trigger.position);
        places.push_back(level.tutorial->move_target);
    }
    return places;
}

// Distance on the ground plane from a point to a box's footprint (0 inside).
float Clearance(const glm::vec3& p, const LevelBox& box) {
    const float dx = std::max(std::abs(p.x - box.position.x) - box.size.x / 2, 0.0f);
    const float dz = std::max(std::abs(p.z - box.position.z) - box.size.z / 2, 0.0f);
    return std::hypot(dx, dz);
}

TEST(ShippedLevels, AreWinnableMissionsOfRisingDifficulty) {
    const std::vector<LevelData> levels = ShippedLevels();
    ASSERT_GE(levels.size(), 5u);
    size_t previous = 0;
    for (size_t i = 0; i < levels.size(); ++i) {
        const LevelData& level = levels[i];
        SCOPED_TRACE(level.name);
        EXPECT_NE(level.mission_title, "Robbery");
        EXPECT_FALSE(level.mission_details.empty());
        ASSERT_FALSE(level.waves.empty());
        for (const LevelWave& w : level.waves) {
            EXPECT_TRUE(w.custom_spawn_point || w.near_player);
            // Random placement around the player's spawn stays on the ground.
            if (!w.custom_spawn_point || !w.spawn_point)
                for (const LevelPose& p : level.spawn_points) {
                    EXPECT_LT(std::abs(p.position.x) + w.range_around_player,
                              level.ground_size.x / 2);
                    EXPECT_LT(std::abs(p.position.z) + w.range_around_player,
                              level.ground_size.y / 2);
                }
        }
        const size_t enemies = EnemyCount(level);
        EXPECT_GE(enemies, previous) << "fewer enemies than the level before";
        previous = enemies;
        for (const glm::vec3& p : PlacesOnFoot(level)) {
            for (const LevelBox& rock : level.obstacles) EXPECT_GE(Clearance(p, rock), 2.0f);
            for (const LevelBox& pond : level.water) EXPECT_GE(Clearance(p, pond), 2.0f);
        }
    }
    EXPECT_TRUE(levels[0].tutorial);
    EXPECT_TRUE(levels[0].notification);
    EXPECT_TRUE(levels[1].cut_scene);
    EXPECT_TRUE(std::any_of(levels.begin() + 2, levels.end(), [](const LevelData& l) {
        return std::any_of(l.waves.begin(), l.waves.end(), [](const LevelWave& w) {
            return w.custom_spawn_point && w.spawn_point;
        });
    }));
    const std::vector<int>& finale = levels.back().waves.back().enemies;
    EXPECT_NE(std::find(finale.begin(), finale.end(), LevelWave::Boss), finale.end());
}

// Built as the play scene builds them: every place on foot lies on the navigation mesh and
// a path leads there from where the character starts, and random placement around the
// character finds ground, so no wave waits for an enemy that can never be placed or reached.
TEST(ShippedLevels, TheirPlacesAreOnWalkableGroundTheCharacterCanReach) {
    const std::vector<LevelData> levels = ShippedLevels();
    for (size_t i = 0; i < levels.size(); ++i) {
        const LevelData& level = levels[i];
        SCOPED_TRACE(level.name);
        TempFolder data;
        wp::LogCapture log;
        GameRun run({data.path(), "GamePlay", 3});
        ASSERT_TRUE(run.ok());
        wp::Prefs::set_int("CurrentLevsls", static_cast<int>(i));
        run.frame(1.0 / 60);
        ASSERT_TRUE(log.contains("level '" + level.name + "' built"));
        const wp::Terrain* ground = wp::Terrain::find();
        ASSERT_NE(ground, nullptr);
        const auto on_ground = [&](glm::vec3 p) {
            return glm::vec3(p.x, ground->height_at(p.x, p.z), p.z);
        };
        const wp::NavMesh& mesh = wp::NavMesh::current();
        const glm::vec3 start = on_ground(level.spawn_points[0].position);
        std::vector<glm::vec3> corners;
        for (const glm::vec3& p : PlacesOnFoot(level)) {
            const glm::vec3 at = on_ground(p);
            EXPECT_TRUE(mesh.sample_position(at, 1.0f)) << at.x << ", " << at.z;
            EXPECT_TRUE(mesh.find_path(start, at, corners)) << at.x << ", " << at.z;
        }
        // Points on a circle of half the range around each spawn point, as the wave
        // manager draws them within a metre of the mesh.
        for (const LevelWave& w : level.waves) {
            if (w.custom_spawn_point && w.spawn_point) continue;
            for (const LevelPose& p : level.spawn_points) {
                int found = 0;
                constexpr int kPoints = 16;
                for (int k = 0; k < kPoints; ++k) {
                    const float angle = static_cast<float>(k) * 6.2831853f / kPoints;
                    const glm::vec3 offset = 0.5f * w.range_around_player *
                                             glm::vec3(std::cos(angle), 0, std::sin(angle));
                    if (mesh.sample_position(on_ground(p.position + offset), 1.0f)) ++found;
                }
                EXPECT_GE(found, kPoints * 3 / 4);
            }
        }
    }
}

}  // namespace
