/*
 * Turns a level's JSON text into a LevelData, refusing the whole text at the first fault found.
 * Load brings in a file's bytes and passes them to Parse, which has Read walk the document section
 * by section. The small readers each check a value and throw a LevelFault with its JSON path,
 * which Parse turns into the error text. All sections fill one LevelData in a fixed order, because
 * positions are checked against the ground size and the pool against the zones. The caller's level
 * is replaced only once everything has passed.
 */
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "platform/engine/assets.h"
#include "platform/store/atomic_file.h"
#include "scenes/LevelData.h"

namespace {

using nlohmann::json;
using B = LevelBounds;

// Doubles as the index of "Random" in kKindNames and as the length of the "pool" list, so it must
// also match the size of LevelData::pool_sizes.
constexpr int kKinds = 8;  // creature kinds of the pool, in pool order
// A name's index is the kind number stored in the level, so the order matters: "Deer" is 2.
// "Random" comes last, so a loop that stops before kKinds leaves it out.
const char* const kKindNames[] = {"Bear", "Cattle",   "Deer",       "Goat",  "Ibex",
                                  "Rat",  "WildBoar", "WildRabbit", "Random"};

// A fault in the level text: the JSON path and what is wrong there.
struct LevelFault {
    // Built up by the callers as they descend, for example "level.zones[2].batch[0]".
    std::string where;
    std::string what;
};

// The shortest text that reads back as the same float ("0.1", "400").
std::string Text(float value) {
    char buffer[32];
    // to_chars writes no terminating zero, so the text's length has to come from the returned end
    // pointer.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

// Fetches a required key. The result refers into the parsed document and is valid only as long as
// that document lives. With `where` "ground" and key "size", a missing key is reported at
// "ground.size", a parent of the wrong type at "ground" itself.
const json& Member(const json& object, const char* key, const std::string& where) {
    if (!object.is_object()) throw LevelFault{where, "expected an object"};
    auto it = object.find(key);
    if (it == object.end()) throw LevelFault{where + "." + key, "missing"};
    return *it;
}

// Both bounds are inclusive. Whole numbers are accepted too, so 200 and 200.0 read alike.
float Number(const json& j, const std::string& where, float low, float high) {
    if (!j.is_number()) throw LevelFault{where, "expected a number"};
    // Compared wide: narrowing a number beyond float's range first is not a value.
    const double value = j.get<double>();
    // Written as a negated "inside" test, so a value that compares false with everything (NaN)
    // would be refused as well.
    if (!(value >= low && value <= high))
        throw LevelFault{where, "expected " + Text(low) + " to " + Text(high)};
    return static_cast<float>(value);
}

// `high` is at least 0 for every field.
int64_t Whole(const json& j, const std::string& where, int64_t low, int64_t high) {
    // The type follows from how the number is written: 65 passes, 65.0 is a floating-point value
    // and is refused.
    if (!j.is_number_integer()) throw LevelFault{where, "expected a whole number"};
    // Compared before narrowing: a large unsigned value must not wrap into the range.
    const bool fits = j.is_number_unsigned() ? j.get<uint64_t>() <= static_cast<uint64_t>(high)
                                             : j.get<int64_t>() <= high;
    // The conversion to a signed value happens only once the number is known not to exceed `high`.
    // The 0 is a filler, since a value that does not fit throws on the next line whatever `low`
    // is.
    const int64_t value = fits ? j.get<int64_t>() : 0;
    if (!fits || value < low)
        throw LevelFault{where, "expected " + std::to_string(low) + " to " + std::to_string(high)};
    return value;
}

// Narrowing to int loses nothing here, because the result lies between two int bounds.
int Count(const json& j, const std::string& where, int low, int high) {
    return static_cast<int>(Whole(j, where, low, high));
}

// Text of min_length to max_length bytes.
std::string Words(const json& j, const std::string& where, size_t min_length, size_t max_length) {
    if (!j.is_string()) throw LevelFault{where, "expected text"};
    std::string text = j.get<std::string>();
    // size() counts bytes, so a letter that takes two bytes in UTF-8 uses up two of the allowed
    // length.
    if (text.size() < min_length || text.size() > max_length)
        throw LevelFault{where, "expected " + std::to_string(min_length) + " to " +
                                    std::to_string(max_length) + " characters"};
    return text;
}

std::string Name(const json& j, const std::string& where) {
    return Words(j, where, 1, B::MaxNameLength);
}

// Only an absent key gives the fallback; a key present with null or 0 is a fault. Expects `object`
// to have been checked as an object by an earlier Member call.
bool Flag(const json& object, const char* key, bool fallback, const std::string& where) {
    auto it = object.find(key);
    if (it == object.end()) return fallback;
    if (!it->is_boolean()) throw LevelFault{where + "." + key, "expected true or false"};
    return it->get<bool>();
}

// Demands the exact length, so callers can index the elements without checking again. `shape` is
// the form shown to the level's author in the error.
const json& Array(const json& j, const std::string& where, size_t size, const char* shape) {
    if (!j.is_array() || j.size() != size)
        throw LevelFault{where, std::string("expected ") + shape};
    return j;
}

// A point on the level's ground: x and z inside its rectangle, y above the ground.
glm::vec3 Position(const json& j, const std::string& where, const LevelData& level) {
    Array(j, where, 3, "[x, y, z]");
    // The ground is centred on the origin, and ground_size.y is its extent along z. A 200 by 100
    // ground allows x from -100 to 100 and z from -50 to 50. ground_size must therefore be final
    // before any position is read.
    const glm::vec2 half = level.ground_size * 0.5f;
    return {Number(j[0], where + "[0]", -half.x, half.x),
            Number(j[1], where + "[1]", B::MinHeight, B::MaxHeight),
            Number(j[2], where + "[2]", -half.y, half.y)};
}

glm::vec3 Size(const json& j, const std::string& where, float max_side) {
    Array(j, where, 3, "[x, y, z]");
    return {Number(j[0], where + "[0]", B::MinBoxSide, max_side),
            Number(j[1], where + "[1]", B::MinBoxSide, max_side),
            Number(j[2], where + "[2]", B::MinBoxSide, max_side)};
}

// Reads an optional list by calling `read` with each item and its path; the third item of "zones"
// under "level" gets "level.zones[2]". A missing key gives an empty list, so callers that need
// items must check for that themselves.
template <class T, class Fn>
std::vector<T> List(const json& object, const char* key, const std::string& where, size_t max_items,
                    Fn read) {
    std::vector<T> out;
    auto it = object.find(key);
    if (it == object.end()) return out;
    const std::string path = where + "." + key;
    if (!it->is_array()) throw LevelFault{path, "expected a list"};
    // Checked before the reserve and the loop, so an overlong list costs neither memory nor time.
    if (it->size() > max_items)
        throw LevelFault{path, "expected at most " + std::to_string(max_items) + " items"};
    out.reserve(it->size());
    for (size_t i = 0; i < it->size(); ++i)
        out.push_back(read((*it)[i], path + "[" + std::to_string(i) + "]"));
    return out;
}

// The fallback is returned without a range check, so a default has to lie within the bounds by
// itself.
float Optional(const json& object, const char* key, float fallback, const std::string& where,
               float low, float high) {
    auto it = object.find(key);
    return it == object.end() ? fallback : Number(*it, where + "." + key, low, high);
}

int Kind(const json& j, const std::string& where) {
    if (!j.is_string()) throw LevelFault{where, "expected a creature kind"};
    // Runs up to and including kKinds, so that "Random" is accepted and returns 8.
    for (int i = 0; i <= kKinds; ++i)
        if (j.get<std::string>() == kKindNames[i]) return i;
    throw LevelFault{where, "unknown creature kind '" + j.get<std::string>() + "'"};
}

LevelZone Zone(const json& j, const std::string& where, const LevelData& level) {
    LevelZone z;
    z.name = Name(Member(j, "name", where), where + ".name");
    z.kind = Kind(Member(j, "kind", where), where + ".kind");
    const json& batch = Array(Member(j, "batch", where), where + ".batch", 2, "[min, max]");
    // The pair is checked in two steps: each number against 0 to MaxBatch, then the two against
    // each other. This text serves the second step.
    const std::string bounds = "expected 0 <= min < max <= " + std::to_string(B::MaxBatch);
    z.batch_min = Count(batch[0], where + ".batch[0]", 0, B::MaxBatch);
    z.batch_max = Count(batch[1], where + ".batch[1]", 0, B::MaxBatch);
    // The upper bound is exclusive, so equal numbers would leave no size to draw: [2, 2] is
    // refused, while [2, 3] means exactly two creatures.
    if (z.batch_max <= z.batch_min) throw LevelFault{where + ".batch", bounds};
    // The struct's default is passed in as the fallback, so the defaults are written down only in
    // LevelData.h. The other optional numbers of a level work the same way.
    z.invisible_distance =
        Optional(j, "invisibleDistance", z.invisible_distance, where, 0, B::MaxDistance);
    z.scatter_radius =
        Optional(j, "scatterRadius", z.scatter_radius, where, 0, B::MaxScatterRadius);
    z.position = Position(Member(j, "position", where), where + ".position", level);
    if (j.contains("size")) z.size = Size(j["size"], where + ".size", B::MaxZoneSide);
    z.spots = List<glm::vec3>(
        j, "spots", where, B::MaxSpots,
        [&](const json& s, const std::string& at) { return Position(s, at, level); });
    // Also catches a missing "spots" key, which List returns as an empty list. With a single spot,
    // nothing would be left once spot 0 is set aside.
    if (z.spots.size() < 2)
        throw LevelFault{where + ".spots", "needs at least two spots (the first is never used)"};
    if (j.contains("checkers"))
        z.checkers = Count(j["checkers"], where + ".checkers", 0, B::MaxCheckers);
    return z;
}

// The ground and its size are required; resolution, relief and seed keep the struct's defaults
// when absent.
void ReadGround(const json& root, LevelData& level) {
    const json& ground = Member(root, "ground", "level");
    const json& size = Array(Member(ground, "size", "ground"), "ground.size", 2, "[x, z]");
    level.ground_size = {Number(size[0], "ground.size[0]", B::MinGroundSize, B::MaxGroundSize),
                         Number(size[1], "ground.size[1]", B::MinGroundSize, B::MaxGroundSize)};
    if (ground.contains("resolution"))
        level.ground_resolution = Count(ground["resolution"], "ground.resolution",
                                        B::MinGroundResolution, B::MaxGroundResolution);
    level.ground_relief =
        Optional(ground, "relief", level.ground_relief, "ground", 0, B::MaxRelief);
    if (ground.contains("seed"))
        level.ground_seed =
            static_cast<uint32_t>(Whole(ground["seed"], "ground.seed", 0, UINT32_MAX));
}

void ReadPool(const json& root, LevelData& level) {
    auto it = root.find("pool");
    // Without a "pool" key all eight counts stay 0. That still passes if no zone can have a
    // creature out, and is otherwise refused by CheckPoolCoversZones.
    if (it == root.end()) return;
    if (!it->is_array() || it->size() != kKinds)
        throw LevelFault{"pool", "expected eight copy counts, one per creature kind"};
    int total = 0;
    for (size_t i = 0; i < kKinds; ++i) {
        level.pool_sizes[i] =
            Count((*it)[i], "pool[" + std::to_string(i) + "]", 0, B::MaxPoolPerKind);
        total += level.pool_sizes[i];
    }
    // The limit per kind does not imply this one: eight kinds at 200 copies each would make 1600,
    // above the 1000 allowed in all.
    if (total > B::MaxPoolTotal)
        throw LevelFault{"pool", "expected at most " + std::to_string(B::MaxPoolTotal) +
                                     " copies in all, not " + std::to_string(total)};
}

// The pool is a ring: a kind asked for more copies than it holds takes back creatures that
// are still out. Every zone may have its largest batch out at once, and a "Random" zone may
// draw any kind, so each kind needs that many copies.
void CheckPoolCoversZones(const LevelData& level) {
    for (int kind = 0; kind < kKinds; ++kind) {
        int demand = 0;
        std::string zones;
        for (size_t i = 0; i < level.zones.size(); ++i) {
            const LevelZone& z = level.zones[i];
            if (z.kind != kind && z.kind != kKinds) continue;
            // batch_max is exclusive, so the largest batch is one less.
            demand += z.batch_max - 1;
            // Collects the zones that add to the demand, as in "zones[0], zones[3]", so the error
            // shows which ones to shrink.
            zones += (zones.empty() ? "zones[" : ", zones[") + std::to_string(i) + "]";
        }
        const int copies = level.pool_sizes[static_cast<size_t>(kind)];
        if (demand > copies)
            throw LevelFault{"pool[" + std::to_string(kind) + "]",
                             std::to_string(copies) + " copies of " + kKindNames[kind] + ", but " +
                                 zones + " can have " + std::to_string(demand) + " out at once"};
    }
}

void ReadZombies(const json& root, LevelData& level) {
    auto it = root.find("zombies");
    if (it == root.end()) return;
    const std::string where = "zombies";
    if (!it->is_object()) throw LevelFault{where, "expected an object"};
    LevelZombieZone& z = level.zombies;
    // The presence of the section is what switches the zone on: an empty object enables it with
    // all defaults.
    z.enabled = true;
    if (it->contains("maxZombies"))
        z.max_zombies = Count((*it)["maxZombies"], where + ".maxZombies", 1, B::MaxZombies);
    z.min_radius = Optional(*it, "minRadius", z.min_radius, where, 0, B::MaxZombieRadius);
    z.max_radius = Optional(*it, "maxRadius", z.max_radius, where, 0, B::MaxZombieRadius);
    // Compared after defaults are filled in, so a lone minRadius can fail: 20 against the default
    // maximum of 15 is reported at "zombies.maxRadius". Equal radii are accepted.
    if (z.max_radius < z.min_radius)
        throw LevelFault{where + ".maxRadius", "expected minRadius to " + Text(B::MaxZombieRadius)};
    z.start_time = Optional(*it, "startTime", z.start_time, where, 0, B::MaxStartTime);
    if (it->contains("zoneName")) z.zone_name = Name((*it)["zoneName"], where + ".zoneName");
}

LevelBox Box(const json& j, const std::string& where, const LevelData& level, float max_side) {
    return LevelBox{Position(Member(j, "position", where), where + ".position", level),
                    Size(Member(j, "size", where), where + ".size", max_side)};
}

// Only the position is required; a pose without "yaw" gets 0 and faces +Z.
LevelPose Pose(const json& j, const std::string& where, const LevelData& level) {
    return LevelPose{Position(Member(j, "position", where), where + ".position", level),
                     Optional(j, "yaw", 0, where, -B::MaxYaw, B::MaxYaw)};
}

void ReadMission(const json& root, LevelData& level) {
    auto it = root.find("mission");
    if (it == root.end()) return;
    if (!it->is_object()) throw LevelFault{"mission", "expected an object"};
    if (it->contains("title"))
        level.mission_title = Words((*it)["title"], "mission.title", 1, B::MaxMissionTitle);
    if (it->contains("details"))
        level.mission_details = Words((*it)["details"], "mission.details", 0, B::MaxMissionDetails);
}

// A wave enemy: one of the pool's kinds, a zombie or the bear boss.
int Enemy(const json& j, const std::string& where) {
    if (!j.is_string()) throw LevelFault{where, "expected an enemy kind"};
    const std::string name = j.get<std::string>();
    for (int i = 0; i < kKinds; ++i)
        if (name == kKindNames[i]) return i;
    if (name == "Zombie") return LevelWave::Zombie;
    if (name == "BearBoss") return LevelWave::Boss;
    throw LevelFault{where, "unknown enemy '" + name + "'"};
}

// Expands the [enemy, count] pairs into one entry per enemy, in file order: [["Rat", 2],
// ["Zombie", 1]] becomes 5, 5, 8.
LevelWave Wave(const json& j, const std::string& where, const LevelData& level) {
    LevelWave w;
    const std::string list = where + ".enemies";
    const json& pairs = Member(j, "enemies", where);
    if (!pairs.is_array()) throw LevelFault{list, "expected a list of [enemy, count]"};
    const std::string expected =
        "expected 1 to " + std::to_string(B::MaxWaveEnemies) + " enemies in all";
    for (size_t i = 0; i < pairs.size(); ++i) {
        const std::string at = list + "[" + std::to_string(i) + "]";
        const json& pair = Array(pairs[i], at, 2, "[enemy, count]");
        const int kind = Enemy(pair[0], at + "[0]");
        // The minimum of 1 means every pair adds an enemy, so the total check below also bounds
        // the number of pairs read. Two pairs of 25 and 20 each pass here but fail together, at 45
        // against 40.
        const int count = Count(pair[1], at + "[1]", 1, B::MaxWaveEnemies);
        // Checked as the pairs are read, so a long list is never expanded.
        if (w.enemies.size() + static_cast<size_t>(count) > B::MaxWaveEnemies)
            throw LevelFault{list, expected};
        w.enemies.insert(w.enemies.end(), static_cast<size_t>(count), kind);
    }
    // Reached with nothing collected only when the list itself is empty.
    if (w.enemies.empty()) throw LevelFault{list, expected};
    w.custom_spawn_point = Flag(j, "customSpawnPoint", w.custom_spawn_point, where);
    w.near_player = Flag(j, "nearPlayer", w.near_player, where);
    // Independent of the two flags: a wave with customSpawnPoint but no spawnPoint is accepted,
    // since LevelWave defines that case as placing around the player.
    if (j.contains("spawnPoint"))
        w.spawn_point = Pose(j["spawnPoint"], where + ".spawnPoint", level);
    w.wait_before_next_wave =
        Optional(j, "waitBeforeNextWave", w.wait_before_next_wave, where, 0, B::MaxWaveWait);
    w.range_around_player = Optional(j, "rangeAroundPlayer", w.range_around_player, where,
                                     B::MinWaveRange, B::MaxWaveRange);
    // The wave manager places a wave's enemies only in one of the two modes; a wave with
    // neither is never cleared, so the level could not be won.
    if (!w.custom_spawn_point && !w.near_player)
        throw LevelFault{where,
                         "neither customSpawnPoint nor nearPlayer is set; its enemies would "
                         "never be placed and the level never won"};
    return w;
}

// Does not go through List, which would let a missing key pass as an empty list; here missing and
// empty are both faults.
void ReadWaves(const json& root, LevelData& level) {
    auto it = root.find("waves");
    const char* const none = "needs at least one wave; a level without waves can never be won";
    if (it == root.end()) throw LevelFault{"waves", none};
    if (!it->is_array()) throw LevelFault{"waves", "expected a list"};
    if (it->empty()) throw LevelFault{"waves", none};
    if (it->size() > B::MaxWaves)
        throw LevelFault{"waves", "expected at most " + std::to_string(B::MaxWaves) + " items"};
    for (size_t i = 0; i < it->size(); ++i)
        level.waves.push_back(Wave((*it)[i], "waves[" + std::to_string(i) + "]", level));
}

void ReadTutorial(const json& root, LevelData& level) {
    auto it = root.find("tutorial");
    if (it == root.end()) return;
    const std::string where = "tutorial";
    // Once the section exists, both of its parts are required. Member also refuses a "tutorial"
    // that is not an object, so no separate check is needed.
    level.tutorial =
        LevelTutorial{Box(Member(*it, "trigger", where), where + ".trigger", level, B::MaxZoneSide),
                      Position(Member(*it, "moveTarget", where), where + ".moveTarget", level)};
}

void ReadCutScene(const json& root, LevelData& level) {
    auto it = root.find("cutScene");
    if (it == root.end()) return;
    const std::string where = "cutScene";
    LevelCutScene scene;
    scene.title = Name(Member(*it, "title", where), where + ".title");
    const std::string list = where + ".keys";
    const json& keys = Member(*it, "keys", where);
    // Two keys are the least that give a start and an end to move between.
    if (!keys.is_array() || keys.size() < B::MinCameraKeys || keys.size() > B::MaxCameraKeys)
        throw LevelFault{list, "expected " + std::to_string(B::MinCameraKeys) + " to " +
                                   std::to_string(B::MaxCameraKeys) + " keys"};
    for (size_t i = 0; i < keys.size(); ++i) {
        const std::string at = list + "[" + std::to_string(i) + "]";
        LevelCameraKey key;
        key.time = Number(Member(keys[i], "time", at), at + ".time", 0, B::MaxCutSceneTime);
        // The flight starts at its first key, and each key comes after the one before: a
        // repeated time would divide by zero between the two.
        if (i == 0 && key.time != 0) throw LevelFault{at + ".time", "expected 0"};
        // The times are compared as floats, after narrowing, so two that differ in the file but
        // round to the same float count as repeated. Times 0, 2, 2 fail at
        // "cutScene.keys[2].time".
        if (i > 0 && !(key.time > scene.keys.back().time))
            throw LevelFault{at + ".time", "expected more than " + Text(scene.keys.back().time)};
        key.position = Position(Member(keys[i], "position", at), at + ".position", level);
        key.look_at = Position(Member(keys[i], "lookAt", at), at + ".lookAt", level);
        scene.keys.push_back(key);
    }
    level.cut_scene = std::move(scene);
}

// Keys that no reader asks for are ignored. A new section that holds positions has to be read
// after ReadGround.
void Read(const json& root, LevelData& level) {
    const std::string top = "level";
    if (!root.is_object()) throw LevelFault{top, "expected an object"};
    if (root.contains("name")) level.name = Name(root["name"], "name");
    ReadGround(root, level);

    // Captures the level by reference, so the ground size is looked up when an item is read, not
    // when the lambda is made.
    const auto position = [&](const json& j, const std::string& at) {
        return Position(j, at, level);
    };
    const auto box = [&](float max_side) {
        // max_side is captured by value because the returned lambda outlives this call's
        // parameter; `level` belongs to Read and lasts through every List call.
        return [&, max_side](const json& j, const std::string& at) {
            return Box(j, at, level, max_side);
        };
    };
    level.spawn_points =
        List<LevelPose>(root, "spawnPoints", top, B::MaxSpawnPoints,
                        [&](const json& j, const std::string& at) { return Pose(j, at, level); });
    // Covers both a missing key and an empty list.
    if (level.spawn_points.empty())
        throw LevelFault{"spawnPoints", "needs at least one spawn point"};
    level.obstacles =
        List<LevelBox>(root, "obstacles", top, B::MaxObstacles, box(B::MaxObstacleSide));
    level.water = List<LevelBox>(root, "water", top, B::MaxWater, box(B::MaxWaterSide));
    level.food = List<glm::vec3>(root, "food", top, B::MaxFood, position);
    level.zones =
        List<LevelZone>(root, "zones", top, B::MaxZones,
                        [&](const json& j, const std::string& at) { return Zone(j, at, level); });
    ReadPool(root, level);
    // Has to stay behind the zones and the pool: run earlier, it would compare against empty zones
    // or zero counts.
    CheckPoolCoversZones(level);
    ReadZombies(root, level);
    if (auto it = root.find("boss"); it != root.end()) {
        if (!it->is_boolean()) throw LevelFault{"boss", "expected true or false"};
        level.boss = it->get<bool>();
    }
    ReadMission(root, level);
    ReadWaves(root, level);
    if (root.contains("notification"))
        level.notification = Box(root["notification"], "notification", level, B::MaxZoneSide);
    ReadTutorial(root, level);
    ReadCutScene(root, level);
}

// Shared by Parse and Load, so that both refuse an oversized level in the same words.
std::string TooLarge() {
    return "larger than the " + std::to_string(B::MaxFileBytes) + " bytes a level file may have";
}

}  // namespace

bool LevelLoader::Parse(const std::string& text, const std::string& source, LevelData& out,
                        std::string& error) {
    // Load has already applied this bound to files; the check here covers text that reaches Parse
    // directly.
    if (text.size() > B::MaxFileBytes) {
        error = source + ": " + TooLarge();
        return false;
    }
    // With exceptions off, malformed text comes back as a discarded value, which must be tested
    // before the root is used.
    const json root = json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (root.is_discarded()) {
        error = source + ": not valid JSON";
        return false;
    }
    // Filled apart from `out`, so a failure halfway leaves the caller's level as it was. Starting
    // from a fresh LevelData also keeps values of an earlier level from standing in for absent
    // keys.
    LevelData level;
    try {
        Read(root, level);
    } catch (const LevelFault& fault) {
        error = source + ": " + fault.where + ": " + fault.what;
        return false;
    } catch (const json::exception& e) {
        error = source + ": " + e.what();
        return false;
    }
    out = std::move(level);
    return true;
}

bool LevelLoader::Load(const std::string& path, LevelData& out, std::string& error) {
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    // Tested before opening, since opening something like a named pipe can block until a writer
    // appears. A path that does not exist passes this test and is reported by the open below.
    if (!ec && std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
        error = path + ": not a file";
        return false;
    }
    // Binary mode keeps the bytes as stored, so the count compared with the bound is the file's
    // own.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": cannot be read";
        return false;
    }
    // Read one byte past the bound, never the whole of an oversized file.
    std::string text(B::MaxFileBytes + 1, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    // A file shorter than the buffer sets the end and fail flags, which is the normal case here;
    // only bad() means that reading itself went wrong.
    if (in.bad()) {
        error = path + ": cannot be read";
        return false;
    }
    // Cuts off the unused zeros, which would otherwise reach the parser as part of the text. A
    // 3000-byte file leaves 3000 bytes.
    text.resize(static_cast<size_t>(in.gcount()));
    // The extra byte tells the cases apart: a file of exactly 1048576 bytes passes, while a longer
    // one fills all 1048577 and is refused.
    if (text.size() > B::MaxFileBytes) {
        error = path + ": " + TooLarge();
        return false;
    }
    return Parse(text, path, out, error);
}

// Only builds the text: the number is not checked, and the file need not exist. Level 3 gives
// "/levels/level3.json" after the assets folder.
std::string LevelLoader::PathFor(int64_t level_number) {
    return wp::assets_path() + "/levels/level" + std::to_string(level_number) + ".json";
}

// Stops at the first missing number, so files 1, 2 and 4 count as 2. It looks only at whether the
// files exist, not whether they parse, and probes them again on every call.
int64_t LevelLoader::ShippedLevelCount() {
    int64_t count = 0;
    while (count < kMaxLevelFiles && wp::file_exists(PathFor(count + 1))) ++count;
    return count;
}
