// Level files: the shipped ones read, and every fault is named with the file and the place.
#include <gtest/gtest.h>

#include <fstream>

#include "platform/engine/assets.h"
#include "platform/engine/engine.h"
#include "platform/store/debug_log.h"
#include "scenes/GameRun.h"
#include "scenes/LevelData.h"
#include "support/TempFolder.h"

namespace {

const char* const kMinimal = R"({
  "name": "Tiny", "ground": {"size": [50, 40], "resolution": 9, "relief": 1, "seed": 3},
  "spawnPoints": [{"position": [1, 0, 2], "yaw": 90}],
  "zones": [{"name": "Z", "kind": "Deer", "batch": [2, 5], "position": [5, 0, 5],
             "spots": [[0, 0, 0], [1, 0, 1]]}],
  "pool": [1, 1, 1, 1, 1, 1, 1, 1]
})";

TEST(LevelLoader, ShippedLevelsRead) {
    for (int n : {1, 2}) {
        LevelData level;
        std::string error;
        EXPECT_TRUE(LevelLoader::Load(LevelLoader::PathFor(n), level, error)) << error;
        EXPECT_FALSE(level.zones.empty());
        EXPECT_FALSE(level.spawn_points.empty());
    }
}

TEST(LevelLoader, AMinimalLevelGivesItsValuesAndDefaults) {
    LevelData level;
    std::string error;
    ASSERT_TRUE(LevelLoader::Parse(kMinimal, "tiny.json", level, error)) << error;
    EXPECT_EQ(level.name, "Tiny");
    EXPECT_EQ(level.ground_size, glm::vec2(50, 40));
    EXPECT_EQ(level.spawn_points[0].yaw, 90);
    EXPECT_EQ(level.zones[0].kind, 2);
    EXPECT_EQ(level.zones[0].batch_max, 5);
    EXPECT_EQ(level.zones[0].invisible_distance, 60);  // default
    EXPECT_FALSE(level.zombies.enabled);
}

TEST(LevelLoader, FaultsNameTheFileAndThePlace) {
    const struct {
        const char* text;
        const char* message;
    } cases[] = {
        {"{", "l.json: not valid JSON"},
        {"[]", "l.json: level: expected an object"},
        {R"({"spawnPoints": []})", "l.json: level.ground: missing"},
        {R"({"ground": {"size": [10]}, "spawnPoints": [{"position": [0,0,0]}]})",
         "l.json: ground.size: expected [x, z]"},
        {R"({"ground": {"size": [10, 10]}, "spawnPoints": []})",
         "l.json: spawnPoints: needs at least one spawn point"},
        {R"({"ground": {"size": [10, 10]}, "spawnPoints": [{"position": [0, "a", 0]}]})",
         "l.json: level.spawnPoints[0].position[1]: expected a number"},
        {R"({"ground": {"size": [10, 10]}, "spawnPoints": [{"position": [0,0,0]}],
             "zones": [{"name": "Z", "kind": "Dragon", "batch": [1, 2], "position": [0,0,0],
                        "spots": [[0,0,0],[1,0,1]]}]})",
         "l.json: level.zones[0].kind: unknown creature kind 'Dragon'"},
        {R"({"ground": {"size": [10, 10]}, "spawnPoints": [{"position": [0,0,0]}],
             "zones": [{"name": "Z", "kind": "Deer", "batch": [3, 3], "position": [0,0,0],
                        "spots": [[0,0,0],[1,0,1]]}]})",
         "l.json: level.zones[0].batch: expected 0 <= min < max"},
        {R"({"ground": {"size": [10, 10]}, "spawnPoints": [{"position": [0,0,0]}],
             "zones": [{"name": "Z", "kind": "Deer", "batch": [1, 2], "position": [0,0,0],
                        "spots": [[0,0,0]]}]})",
         "l.json: level.zones[0].spots: needs at least two spots (the first is never used)"},
        {R"({"ground": {"size": [10, 10]}, "spawnPoints": [{"position": [0,0,0]}], "pool": [1, 2]})",
         "l.json: pool: expected eight copy counts, one per creature kind"},
        {R"({"ground": {"size": [1e300, 10]}, "spawnPoints": [{"position": [0,0,0]}]})",
         "l.json: ground.size[0]: out of range"},
        {R"({"ground": {"size": [10, 10]}, "spawnPoints": [{"position": [0,0,0]}],
             "pool": [1, 1, 0, 1, 1, 1, 1, 1],
             "zones": [{"name": "Z", "kind": "Random", "batch": [1, 2], "position": [0,0,0],
                        "spots": [[0,0,0],[1,0,1]]}]})",
         "l.json: level.zones[0].kind: the pool has no copies of kind 2"},
    };
    for (const auto& c : cases) {
        LevelData level;
        std::string error;
        EXPECT_FALSE(LevelLoader::Parse(c.text, "l.json", level, error)) << c.text;
        EXPECT_EQ(error, c.message) << c.text;
    }
    LevelData level;
    std::string error;
    EXPECT_FALSE(LevelLoader::Load("/nonexistent/level9.json", level, error));
    EXPECT_EQ(error, "/nonexistent/level9.json: cannot be read");
}

TEST(LevelLoader, APlaySceneWithABrokenLevelFileStopsItsBuildWithOneErrorLine) {
    TempFolder assets;
    std::filesystem::create_directories(assets.path() + "/levels");
    std::ofstream(assets.path() + "/levels/level1.json") << R"({"ground": {"size": [10, 10]}})";
    const std::string original = wp::assets_path();
    wp::set_assets_path(assets.path());
    {
        TempFolder data;
        wp::LogCapture log;
        GameRun run({data.path(), "GamePlay", 1});
        ASSERT_TRUE(run.ok());
        run.run_headless(1);
        EXPECT_TRUE(
            log.has_error_containing("level1.json: spawnPoints: needs at least one spawn point"));
        EXPECT_EQ(log.error_count(), 1);
        EXPECT_EQ(run.engine().active_scene()->name(), "GamePlay");
    }
    wp::set_assets_path(original);
}

}  // namespace
