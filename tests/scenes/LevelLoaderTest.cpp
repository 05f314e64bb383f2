// Level files: the shipped ones read, and every fault is named with the file and the place.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <limits>
#include <span>

#include <nlohmann/json.hpp>

#include "platform/engine/assets.h"
#include "platform/engine/engine.h"
#include "platform/store/debug_log.h"
#include "platform/store/prefs.h"
#include "platform/ui/button_widget.h"
#include "scenes/GameRun.h"
#include "scenes/LevelData.h"
#include "support/FaultLines.h"
#include "support/TempFolder.h"

namespace {

// The base that most tests here change one piece of. Its ground of 50 by 40 is centred on the
// origin, so x may run from -25 to 25 and z from -20 to 20. The pool's third count is for Deer: a
// batch of [2, 5] puts at most 4 out, because the upper end is exclusive, and 4 copies are just
// enough.
const char* const kMinimal = R"({
  "name": "Tiny", "ground": {"size": [50, 40], "resolution": 9, "relief": 1, "seed": 3},
  "spawnPoints": [{"position": [1, 0, 2], "yaw": 90}],
  "zones": [{"name": "Z", "kind": "Deer", "batch": [2, 5], "position": [5, 0, 5],
             "spots": [[0, 0, 0], [1, 0, 1]]}],
  "pool": [1, 1, 4, 1, 1, 1, 1, 1],
  "waves": [{"enemies": [["Zombie", 1]], "nearPlayer": true}]
})";

// The first checks read values the file gives; the rest read fields it leaves out, which must come
// back as defaults or as empty optionals.
TEST(LevelLoader, AMinimalLevelGivesItsValuesAndDefaults) {
    LevelData level;
    std::string error;
    ASSERT_TRUE(LevelLoader::Parse(kMinimal, "tiny.json", level, error)) << error;
    EXPECT_EQ(level.name, "Tiny");
    EXPECT_EQ(level.ground_size, glm::vec2(50, 40));
    EXPECT_EQ(level.spawn_points[0].yaw, 90);
    // A kind is stored as its index, the same index that picks its count in the pool: Deer is 2.
    EXPECT_EQ(level.zones[0].kind, 2);
    EXPECT_EQ(level.zones[0].batch_max, 5);
    EXPECT_EQ(level.zones[0].invisible_distance, 60);  // default
    EXPECT_FALSE(level.zombies.enabled);
    EXPECT_EQ(level.mission_title, "Robbery");  // the mission component's defaults
    EXPECT_EQ(level.mission_details, "");
    // Asserted, not expected, because the lines below index the first wave.
    ASSERT_EQ(level.waves.size(), 1u);
    EXPECT_EQ(level.waves[0].range_around_player, 10);
    EXPECT_EQ(level.waves[0].wait_before_next_wave, 0);
    EXPECT_FALSE(level.waves[0].custom_spawn_point);
    EXPECT_FALSE(level.waves[0].spawn_point);
    EXPECT_FALSE(level.notification);
    EXPECT_FALSE(level.tutorial);
    EXPECT_FALSE(level.cut_scene);
}

TEST(LevelLoader, TheMissionBlocksRead) {
    using nlohmann::json;
    // Starts from the level that reads and replaces or adds blocks, so the ground, spawn point,
    // zone and pool stay valid and the mission blocks are what is under test.
    json file = json::parse(kMinimal);
    file["mission"] = {{"title", "Hunt"}, {"details", "Drive them off."}};
    // Raw text keeps the enemy pairs as arrays. The first wave uses nearPlayer with its own range;
    // the second uses a custom spawn point with a height, a yaw and a wait.
    file["waves"] = json::parse(R"([
      {"enemies": [["Zombie", 3], ["WildBoar", 2]], "nearPlayer": true, "rangeAroundPlayer": 12},
      {"enemies": [["Bear", 1], ["BearBoss", 1], ["Zombie", 1]], "customSpawnPoint": true,
       "spawnPoint": {"position": [3, 1, -4], "yaw": 180}, "waitBeforeNextWave": 4}])");
    file["notification"] = {{"position", {0, 0, 10}}, {"size", {4, 5, 6}}};
    file["tutorial"] = {{"trigger", {{"position", {2, 0, 2}}, {"size", {3, 3, 3}}}},
                        {"moveTarget", {2, 0, 2}}};
    file["cutScene"] = json::parse(R"({"title": "Flight", "keys": [
      {"time": 0, "position": [0, 20, -15], "lookAt": [0, 0, 0]},
      {"time": 2.5, "position": [10, 5, 0], "lookAt": [1, 1, 1]}]})");
    LevelData level;
    std::string error;
    ASSERT_TRUE(LevelLoader::Parse(file.dump(), "m.json", level, error)) << error;
    EXPECT_EQ(level.mission_title, "Hunt");
    EXPECT_EQ(level.mission_details, "Drive them off.");
    ASSERT_EQ(level.waves.size(), 2u);
    // [kind, count] pairs become one entry per enemy, in placement order.
    EXPECT_EQ(level.waves[0].enemies,
              (std::vector<int>{LevelWave::Zombie, LevelWave::Zombie, LevelWave::Zombie, 6, 6}));
    EXPECT_TRUE(level.waves[0].near_player);
    EXPECT_EQ(level.waves[0].range_around_player, 12);
    // Bear is creature kind 0. The boss and the zombie are not among the eight kinds, so they have
    // constants of their own.
    EXPECT_EQ(level.waves[1].enemies, (std::vector<int>{0, LevelWave::Boss, LevelWave::Zombie}));
    EXPECT_TRUE(level.waves[1].custom_spawn_point);
    // The optional must hold a value before the arrow is used on it; the same goes for the three
    // optional blocks below.
    ASSERT_TRUE(level.waves[1].spawn_point);
    EXPECT_EQ(level.waves[1].spawn_point->position, glm::vec3(3, 1, -4));
    EXPECT_EQ(level.waves[1].spawn_point->yaw, 180);
    EXPECT_EQ(level.waves[1].wait_before_next_wave, 4);
    ASSERT_TRUE(level.notification);
    EXPECT_EQ(level.notification->size, glm::vec3(4, 5, 6));
    ASSERT_TRUE(level.tutorial);
    EXPECT_EQ(level.tutorial->trigger.position, glm::vec3(2, 0, 2));
    EXPECT_EQ(level.tutorial->move_target, glm::vec3(2, 0, 2));
    ASSERT_TRUE(level.cut_scene);
    EXPECT_EQ(level.cut_scene->title, "Flight");
    ASSERT_EQ(level.cut_scene->keys.size(), 2u);
    // 2.5 has an exact float value, so plain equality holds here.
    EXPECT_EQ(level.cut_scene->keys[1].time, 2.5f);
    EXPECT_EQ(level.cut_scene->keys[1].position, glm::vec3(10, 5, 0));
    EXPECT_EQ(level.cut_scene->keys[1].look_at, glm::vec3(1, 1, 1));
}

// One change to a level file that reads, and the error it must give instead.
struct Refusal {
    // Goes into the trace, so a failure in the shared loop tells which case it was.
    const char* name;
    // Edits a private copy of the base level. Some of these lambdas capture locals of their test
    // by reference, so a table of cases must not outlive the test body that builds it.
    std::function<void(nlohmann::json&)> change;
    // The text after the file name; ExpectRefused puts "l.json: " in front.
    const char* message;
};

// Each change, made alone to `base`, refuses the file with "l.json: " and its message.
void ExpectRefused(const nlohmann::json& base, std::span<const Refusal> cases) {
    for (const Refusal& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh copy per case, so that one case's fault cannot carry over into the next and be
        // reported in its place.
        nlohmann::json level = base;
        c.change(level);
        LevelData out;
        std::string error;
        EXPECT_FALSE(LevelLoader::Parse(level.dump(), "l.json", out, error));
        // The whole text is compared, so a case must trip exactly the check it names: a second
        // fault found earlier in the file would give another message.
        EXPECT_EQ(error, std::string("l.json: ") + c.message);
    }
}

// Written out as arrays: a braced list of ["name", count] pairs reads as a JSON object.
nlohmann::json Enemies(std::initializer_list<std::pair<const char*, int>> pairs) {
    // Starts as an explicit array so that an empty list of pairs would still be a JSON array, not
    // null.
    nlohmann::json list = nlohmann::json::array();
    for (const auto& [name, count] : pairs) list.push_back(nlohmann::json::array({name, count}));
    return list;
}

// A mission that could never be won, or that asks for more than a level was sized for, is
// refused when the file is read, naming the wave or the field.
TEST(LevelLoader, MissionFaultsAreRefused) {
    using nlohmann::json;
    // Const, so the cases can share it: ExpectRefused copies it, and the edge level at the end is
    // a copy too.
    const json base = json::parse(kMinimal);
    const json wave = base["waves"][0];
    // A camera key that is valid apart from the time it is given, so that a case about times can
    // fail on the time alone.
    const auto key = [](double time) {
        return json{{"time", time}, {"position", {0, 10, 0}}, {"lookAt", {0, 0, 0}}};
    };
    const Refusal cases[] = {
        {"neither placement mode",
         [&](json& l) {
             // The good wave comes first, so the message must point at index 1. A
             // rangeAroundPlayer alone does not count as a placement mode.
             l["waves"] = {wave, {{"enemies", Enemies({{"Bear", 2}})}, {"rangeAroundPlayer", 12}}};
         },
         "waves[1]: neither customSpawnPoint nor nearPlayer is set; its enemies would never be "
         "placed and the level never won"},
        {"both modes off outright",
         [&](json& l) {
             // The same refusal as for missing flags: a flag written as false and one left out
             // mean the same.
             l["waves"][0]["nearPlayer"] = false;
             l["waves"][0]["customSpawnPoint"] = false;
         },
         "waves[0]: neither customSpawnPoint nor nearPlayer is set; its enemies would never be "
         "placed and the level never won"},
        {"no waves key", [](json& l) { l.erase("waves"); },
         "waves: needs at least one wave; a level without waves can never be won"},
        {"empty waves", [](json& l) { l["waves"] = json::array(); },
         "waves: needs at least one wave; a level without waves can never be won"},
        {"too many waves", [&](json& l) { l["waves"] = json(std::vector<json>(17, wave)); },
         "waves: expected at most 16 items"},
        {"unknown enemy",
         [](json& l) {
             // In the path, the first index is the pair and the second the place in it: [1][0] is
             // the name in the second pair, [1][1] would be its count.
             l["waves"][0]["enemies"] = Enemies({{"Zombie", 1}, {"Dragon", 1}});
         },
         "waves[0].enemies[1][0]: unknown enemy 'Dragon'"},
        // "Random" picks a kind for a spawn zone; a wave names its enemies.
        {"random is no enemy",
         [](json& l) {
             l["waves"][0]["enemies"] = Enemies({{"Random", 1}});
         },
         "waves[0].enemies[0][0]: unknown enemy 'Random'"},
        {"count 0",
         [](json& l) {
             l["waves"][0]["enemies"] = Enemies({{"Zombie", 0}});
         },
         "waves[0].enemies[0][1]: expected 1 to 40"},
        {"count 41",
         [](json& l) {
             l["waves"][0]["enemies"] = Enemies({{"Zombie", 41}});
         },
         "waves[0].enemies[0][1]: expected 1 to 40"},
        {"41 in all",
         [](json& l) {
             // Both counts pass the limit of 40 per pair, but 40 + 1 = 41 breaks the limit for the
             // wave as a whole, which is a check of its own.
             l["waves"][0]["enemies"] = Enemies({{"Zombie", 40}, {"Bear", 1}});
         },
         "waves[0].enemies: expected 1 to 40 enemies in all"},
        {"no enemies", [](json& l) { l["waves"][0]["enemies"] = json::array(); },
         "waves[0].enemies: expected 1 to 40 enemies in all"},
        {"pair shape", [](json& l) { l["waves"][0]["enemies"] = json::array({"Zombie"}); },
         "waves[0].enemies[0]: expected [enemy, count]"},
        {"mode not a flag", [](json& l) { l["waves"][0]["nearPlayer"] = "yes"; },
         "waves[0].nearPlayer: expected true or false"},
        {"wait", [](json& l) { l["waves"][0]["waitBeforeNextWave"] = 601; },
         "waves[0].waitBeforeNextWave: expected 0 to 600"},
        {"range", [](json& l) { l["waves"][0]["rangeAroundPlayer"] = 0.5; },
         "waves[0].rangeAroundPlayer: expected 1 to 100"},
        {"spawn point off the ground",
         [](json& l) {
             l["waves"][0]["customSpawnPoint"] = true;
             // The ground is 40 deep, so z ends at 20 and 21 is one past. The same value would
             // pass for x, where the limit is 25, so this also shows that the axes are not mixed
             // up.
             l["waves"][0]["spawnPoint"] = {{"position", {0, 0, 21}}};
         },
         "waves[0].spawnPoint.position[2]: expected -20 to 20"},
        {"title too long",
         [](json& l) {
             l["mission"] = {{"title", std::string(65, 't')}};
         },
         "mission.title: expected 1 to 64 characters"},
        {"empty title",
         [](json& l) {
             l["mission"] = {{"title", ""}};
         },
         "mission.title: expected 1 to 64 characters"},
        {"details too long",
         [](json& l) {
             l["mission"] = {{"details", std::string(401, 'd')}};
         },
         "mission.details: expected 0 to 400 characters"},
        {"notification off the ground",
         [](json& l) {
             // Half of the 50 wide ground is 25, so -26 is just off its negative side.
             l["notification"] = {{"position", {-26, 0, 0}}, {"size", {2, 2, 2}}};
         },
         "notification.position[0]: expected -25 to 25"},
        {"tutorial without its marker",
         [](json& l) {
             // The trigger is complete, so the missing marker is the sole fault.
             l["tutorial"] = {{"trigger", {{"position", {0, 0, 0}}, {"size", {2, 2, 2}}}}};
         },
         "tutorial.moveTarget: missing"},
        {"one camera key",
         [&](json& l) {
             l["cutScene"] = {{"title", "F"}, {"keys", {key(0)}}};
         },
         "cutScene.keys: expected 2 to 32 keys"},
        {"keys not increasing",
         [&](json& l) {
             // Times must strictly increase. The step from 0 to 3 is fine and the repeated 3 is
             // not, so the third key is named, along with the time it had to exceed.
             l["cutScene"] = {{"title", "F"}, {"keys", {key(0), key(3), key(3)}}};
         },
         "cutScene.keys[2].time: expected more than 3"},
        {"flight not starting at 0",
         [&](json& l) {
             // The times increase and lie within the limit; the fault is that the first key starts
             // at 1 and not at 0.
             l["cutScene"] = {{"title", "F"}, {"keys", {key(1), key(3)}}};
         },
         "cutScene.keys[0].time: expected 0"},
        {"flight too long",
         [&](json& l) {
             l["cutScene"] = {{"title", "F"}, {"keys", {key(0), key(60.5)}}};
         },
         "cutScene.keys[1].time: expected 0 to 60"},
    };
    ExpectRefused(base, cases);
    // The bounds themselves are accepted.
    json edge = base;
    // Sixteen waves, one fewer than the refused seventeen. The first is then pushed to its limits:
    // 39 + 1 = 40 enemies, the longest wait and the smallest range.
    edge["waves"] = json(std::vector<json>(16, wave));
    edge["waves"][0]["enemies"] = Enemies({{"Zombie", 39}, {"BearBoss", 1}});
    edge["waves"][0]["waitBeforeNextWave"] = 600;
    edge["waves"][0]["rangeAroundPlayer"] = 1;
    edge["mission"] = {{"title", std::string(64, 't')}, {"details", std::string(400, 'd')}};
    std::vector<json> keys;
    keys.reserve(32);
    // 32 keys spread over the full 60 s, about 1.94 s apart. Multiplying before dividing makes the
    // last one exact: 31 * 60 / 31 = 60. Rounded even slightly above, it would break the limit.
    for (int i = 0; i < 32; ++i) keys.push_back(key(i * 60.0 / 31));
    edge["cutScene"] = {{"title", "F"}, {"keys", keys}};
    LevelData out;
    std::string error;
    ASSERT_TRUE(LevelLoader::Parse(edge.dump(), "l.json", out, error)) << error;
    // Two pairs in the file, forty entries once read: one per enemy.
    EXPECT_EQ(out.waves[0].enemies.size(), 40u);
}

TEST(LevelLoader, FaultsNameTheFileAndThePlace) {
    // Whole texts rather than changes to a base, since broken syntax and a wrong top-level type
    // cannot be made by editing a valid object. The messages include the file name here.
    const struct {
        const char* text;
        const char* message;
    } cases[] = {
        {"{", "l.json: not valid JSON"},
        {"[]", "l.json: level: expected an object"},
        {R"({"spawnPoints": []})", "l.json: level.ground: missing"},
        {R"({"ground": {"size": [30]}, "spawnPoints": [{"position": [0,0,0]}]})",
         "l.json: ground.size: expected [x, z]"},
        {R"({"ground": {"size": [30, 30]}, "spawnPoints": []})",
         "l.json: spawnPoints: needs at least one spawn point"},
        {R"({"ground": {"size": [30, 30]}, "spawnPoints": [{"position": [0, "a", 0]}]})",
         "l.json: level.spawnPoints[0].position[1]: expected a number"},
        {R"({"ground": {"size": [30, 30]}, "spawnPoints": [{"position": [0,0,0]}],
             "zones": [{"name": "Z", "kind": "Dragon", "batch": [1, 2], "position": [0,0,0],
                        "spots": [[0,0,0],[1,0,1]]}]})",
         "l.json: level.zones[0].kind: unknown creature kind 'Dragon'"},
        {R"({"ground": {"size": [30, 30]}, "spawnPoints": [{"position": [0,0,0]}],
             "zones": [{"name": "Z", "kind": "Deer", "batch": [3, 3], "position": [0,0,0],
                        "spots": [[0,0,0],[1,0,1]]}]})",
         "l.json: level.zones[0].batch: expected 0 <= min < max <= 33"},
        {R"({"ground": {"size": [30, 30]}, "spawnPoints": [{"position": [0,0,0]}],
             "zones": [{"name": "Z", "kind": "Deer", "batch": [1, 2], "position": [0,0,0],
                        "spots": [[0,0,0]]}]})",
         "l.json: level.zones[0].spots: needs at least two spots (the first is never used)"},
        {R"({"ground": {"size": [30, 30]}, "spawnPoints": [{"position": [0,0,0]}], "pool": [1, 2]})",
         "l.json: pool: expected eight copy counts, one per creature kind"},
        {R"({"ground": {"size": [1e300, 30]}, "spawnPoints": [{"position": [0,0,0]}]})",
         "l.json: ground.size[0]: expected 20 to 400"},
    };
    // Some cases sit on a limit: a batch of [3, 3] fails because min must be below max, and 1e300
    // is a valid JSON number that no float can hold, so it has to be refused by its range.
    for (const auto& c : cases) {
        LevelData level;
        std::string error;
        EXPECT_FALSE(LevelLoader::Parse(c.text, "l.json", level, error)) << c.text;
        EXPECT_EQ(error, c.message) << c.text;
    }
    LevelData level;
    std::string error;
    // Load names the file by the path it was given, and reports a file it cannot open through the
    // same error string as Parse.
    EXPECT_FALSE(LevelLoader::Load("/nonexistent/level9.json", level, error));
    EXPECT_EQ(error, "/nonexistent/level9.json: cannot be read");
}

// Every count and size has a bound; one past it refuses the file and names the field.
TEST(LevelLoader, ValuesOutsideTheirBoundsAreRefused) {
    using nlohmann::json;
    const json base = json::parse(kMinimal);
    // Repeats one valid item n times, so that the length of the list is the only thing wrong with
    // it.
    const auto many = [](size_t n, const json& item) { return json(std::vector<json>(n, item)); };
    // Most cases go just past one limit. Two pool cases need their sums: five counts of 200 and
    // one of 1 each pass alone but add up to 1001, and 4294967297 is 2^32 + 1, which would become
    // a harmless 1 if cut to 32 bits before the check.
    const Refusal cases[] = {
        {"ground too small",
         [](json& l) {
             l["ground"]["size"] = {10, 40};
         },
         "ground.size[0]: expected 20 to 400"},
        {"ground too large",
         [](json& l) {
             l["ground"]["size"] = {50, 401};
         },
         "ground.size[1]: expected 20 to 400"},
        {"resolution", [](json& l) { l["ground"]["resolution"] = 1026; },
         "ground.resolution: expected 2 to 1025"},
        {"negative relief", [](json& l) { l["ground"]["relief"] = -1; },
         "ground.relief: expected 0 to 50"},
        {"negative seed", [](json& l) { l["ground"]["seed"] = -1; },
         "ground.seed: expected 0 to 4294967295"},
        {"spawn point off the ground",
         [](json& l) {
             // The limit follows from the level's own ground: 50 wide gives 25 to either side, so
             // 26 is off it.
             l["spawnPoints"][0]["position"] = {26, 0, 0};
         },
         "level.spawnPoints[0].position[0]: expected -25 to 25"},
        {"spawn point in the sky",
         [](json& l) {
             // Height has fixed limits, -10 to 100, which do not depend on the size of the ground.
             l["spawnPoints"][0]["position"] = {0, 101, 0};
         },
         "level.spawnPoints[0].position[1]: expected -10 to 100"},
        {"yaw", [](json& l) { l["spawnPoints"][0]["yaw"] = 361; },
         "level.spawnPoints[0].yaw: expected -360 to 360"},
        {"too many spawn points",
         [&](json& l) { l["spawnPoints"] = many(33, l["spawnPoints"][0]); },
         "level.spawnPoints: expected at most 32 items"},
        {"zero-sized rock",
         [](json& l) {
             l["obstacles"] = {{{"position", {0, 0, 0}}, {"size", {0, 1, 1}}}};
         },
         "level.obstacles[0].size[0]: expected 0.1 to 100"},
        {"negative pond",
         [](json& l) {
             l["water"] = {{{"position", {0, 0, 0}}, {"size", {2, -1, 2}}}};
         },
         "level.water[0].size[1]: expected 0.1 to 200"},
        {"too much food",
         [&](json& l) {
             // The repeated spot lies on the ground, so it is the count of 65 that is refused and
             // not a position.
             l["food"] = many(65, json{1, 0, 1});
         },
         "level.food: expected at most 64 items"},
        {"zone volume",
         [](json& l) {
             l["zones"][0]["size"] = {0, 6, 20};
         },
         "level.zones[0].size[0]: expected 0.1 to 200"},
        {"checkers", [](json& l) { l["zones"][0]["checkers"] = 100000000; },
         "level.zones[0].checkers: expected 0 to 16"},
        {"batch",
         [](json& l) {
             // 33 is the highest upper end a batch may have. The order of the pair is right, so
             // the range check is the one that answers.
             l["zones"][0]["batch"] = {1, 34};
         },
         "level.zones[0].batch[1]: expected 0 to 33"},
        {"spots",
         [&](json& l) {
             l["zones"][0]["spots"] = many(33, json{1, 0, 1});
         },
         "level.zones[0].spots: expected at most 32 items"},
        {"zone name", [](json& l) { l["zones"][0]["name"] = std::string(65, 'z'); },
         "level.zones[0].name: expected 1 to 64 characters"},
        {"scatter radius", [](json& l) { l["zones"][0]["scatterRadius"] = -1; },
         "level.zones[0].scatterRadius: expected 0 to 100"},
        {"pool kind", [](json& l) { l["pool"][1] = 201; }, "pool[1]: expected 0 to 200"},
        // A count that would wrap into the range when narrowed is still too large.
        {"pool wraps", [](json& l) { l["pool"][1] = 4294967297u; }, "pool[1]: expected 0 to 200"},
        {"pool total", [](json& l) { l["pool"] = {200, 200, 200, 200, 200, 1, 0, 0}; },
         "pool: expected at most 1000 copies in all, not 1001"},
        {"zombie quota",
         [](json& l) {
             l["zombies"] = {{"maxZombies", 0}};
         },
         "zombies.maxZombies: expected 1 to 200"},
        {"zombie radii",
         [](json& l) {
             // The lower limit for maxRadius is the level's own minRadius: 10 is a fine radius by
             // itself but lies below 20.
             l["zombies"] = {{"minRadius", 20}, {"maxRadius", 10}};
         },
         "zombies.maxRadius: expected minRadius to 100"},
        {"zombie zone name",
         [](json& l) {
             l["zombies"] = {{"zoneName", ""}};
         },
         "zombies.zoneName: expected 1 to 64 characters"},
    };
    ExpectRefused(base, cases);
    // The bounds themselves are accepted.
    json edge = base;
    // The largest width with the smallest depth gives x from -200 to 200 and z from -10 to 10. The
    // base's spawn point and zone still lie on this narrower ground.
    edge["ground"]["size"] = {400, 20};
    // 64 pieces of food, each on the corner of the ground at the greatest height, so the count and
    // three coordinates are at their limits together.
    edge["food"] = many(64, json{200, 100, -10});
    edge["zones"][0]["checkers"] = 16;
    LevelData out;
    std::string error;
    EXPECT_TRUE(LevelLoader::Parse(edge.dump(), "l.json", out, error)) << error;
}

// The pool is a ring: a level whose zones can have more of a kind out than the pool holds
// would take back creatures still in use, so it is refused.
TEST(LevelLoader, ThePoolMustHoldWhatTheZonesCanHaveOut) {
    using nlohmann::json;
    json level = json::parse(kMinimal);
    // A batch's upper end is exclusive: this Deer zone can have 4 out, the Bear zone below 2, and
    // the Random zone 5, which may turn out to be 5 of one kind and so count in full against every
    // kind.
    const json zone = level["zones"][0];
    json bears = zone;
    bears["kind"] = "Bear";
    bears["batch"] = {1, 3};
    json mixed = zone;
    mixed["kind"] = "Random";
    mixed["batch"] = {1, 6};
    level["zones"] = {zone, bears, mixed};
    // Exactly what is needed: Bear 2 + 5 = 7, Deer 4 + 5 = 9, and 5 for each other kind because of
    // the Random zone alone.
    level["pool"] = {7, 5, 9, 5, 5, 5, 5, 5};
    LevelData out;
    std::string error;
    EXPECT_TRUE(LevelLoader::Parse(level.dump(), "l.json", out, error)) << error;
    // One Bear short. The message lists the two zones that can bring bears and leaves out the Deer
    // zone.
    level["pool"][0] = 6;
    EXPECT_FALSE(LevelLoader::Parse(level.dump(), "l.json", out, error));
    EXPECT_EQ(error,
              "l.json: pool[0]: 6 copies of Bear, but zones[1], zones[2] can have 7 out "
              "at once");
    // Bear is back at 7, so that Deer, now one short of its 9, is the fault that gets reported.
    level["pool"] = {7, 5, 8, 5, 5, 5, 5, 5};
    EXPECT_FALSE(LevelLoader::Parse(level.dump(), "l.json", out, error));
    EXPECT_EQ(error,
              "l.json: pool[2]: 8 copies of Deer, but zones[0], zones[2] can have 9 out "
              "at once");
}

TEST(LevelLoader, OnlyARegularFileWithinTheSizeBoundIsRead) {
    TempFolder folder;
    LevelData level;
    std::string error;
    // A folder exists and so gets past a mere check for existence; it has to be turned away for
    // not being a regular file.
    EXPECT_FALSE(LevelLoader::Load(folder.path(), level, error));
    EXPECT_EQ(error, folder.path() + ": not a file");

    const std::string big = folder.file("big.json");
    std::string text = kMinimal;
    // Padded with spaces, which JSON allows after the value. The text would still parse, so its
    // size is the one reason to refuse it.
    text.resize(LevelBounds::MaxFileBytes + 1, ' ');
    // The temporary stream closes at the end of the statement, so the file is complete on disk
    // before Load opens it.
    std::ofstream(big) << text;
    EXPECT_FALSE(LevelLoader::Load(big, level, error));
    EXPECT_EQ(error, big + ": larger than the 1048576 bytes a level file may have");
    // One space fewer puts the file exactly at the limit, which is still allowed. Opening the
    // stream again replaces the old contents.
    text.resize(LevelBounds::MaxFileBytes);
    std::ofstream(big) << text;
    EXPECT_TRUE(LevelLoader::Load(big, level, error)) << error;
}

// The player is not left in an empty scene: it says so and offers the way home.
TEST(LevelLoader, APlaySceneWithABrokenLevelFileStopsItsBuildWithOneErrorLine) {
    TempFolder assets;
    std::filesystem::create_directories(assets.path() + "/levels");
    // The ground is valid but there is no spawnPoints key; a missing list gives the same message
    // as an empty one.
    std::ofstream(assets.path() + "/levels/level1.json") << R"({"ground": {"size": [30, 30]}})";
    // A copy, not a reference: set_assets_path replaces the string assets_path() refers to.
    // NOLINTNEXTLINE(performance-unnecessary-copy-initialization)
    const std::string original = wp::assets_path();
    // The assets path is shared by the whole process, so it is put back at the end. The block
    // below ends the run before that, so the run sees one path throughout.
    wp::set_assets_path(assets.path());
    {
        TempFolder data;
        wp::LogCapture log;
        GameRun run({data.path(), "GamePlay", 1});
        // The run itself starts well: a broken level file is reported in the log when the scene is
        // built, not as an error of the run.
        ASSERT_TRUE(run.ok());
        run.run_headless(1);
        EXPECT_TRUE(
            log.has_error_containing("level1.json: spawnPoints: needs at least one spawn point"));
        // Exactly one: later steps must not add errors of their own about the parts that were not
        // built.
        EXPECT_EQ(testing_support::FaultLines(log), 1);
        EXPECT_EQ(run.engine().active_scene()->name(), "GamePlay");
        wp::GameObject* home = run.engine().active_scene()->find_object("HomeButton");
        ASSERT_NE(home, nullptr);
        // The button is clicked through its own component, and the half second after it lets the
        // main menu open.
        home->get_component<wp::ButtonWidget>()->click();
        run.run_headless(0.5);
        EXPECT_EQ(run.engine().active_scene()->name(), "MainMenu");
    }
    wp::set_assets_path(original);
}

}  // namespace

namespace {

// Winning the last level raises the stored index one past it, and a settings store may hold
// any int, the largest too: a level with no file plays the last level, with one line.
TEST(LevelLoader, AStoredLevelPastTheLastPlaysTheLastLevel) {
    // Stored indices count from 0, so 5 asks for level 6 when the last is level 5. The largest int
    // tests the step from index to level number.
    for (const int stored : {5, std::numeric_limits<int>::max()}) {
        TempFolder data;
        wp::LogCapture log;
        GameRun run({data.path(), "GamePlay", 1});
        ASSERT_TRUE(run.ok());
        // Stored before the first frame is run, in time for the play scene to read it when it
        // picks its level.
        wp::Prefs::set_int("CurrentLevsls", stored);
        run.run_headless(0.5);
        // Widened before adding: 2147483647 + 1 does not fit an int, and signed overflow is
        // undefined. In 64 bits it gives the 2147483648 that the log line must show.
        const std::string wanted = std::to_string(int64_t{stored} + 1);
        EXPECT_TRUE(log.contains("level " + wanted + " has no level file; playing level 5"))
            << stored;
        EXPECT_TRUE(log.contains("level 'Den of the Great Bear' built")) << stored;
        // The fallback is logged as an ordinary line, not as an error.
        EXPECT_FALSE(log.has_error_containing("level")) << stored;
    }
}

}  // namespace
