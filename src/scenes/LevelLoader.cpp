#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "platform/engine/assets.h"
#include "scenes/LevelData.h"

namespace {

using nlohmann::json;
using B = LevelBounds;

constexpr int kKinds = 8;  // creature kinds of the pool, in pool order
const char* const kKindNames[] = {"Bear", "Cattle",   "Deer",       "Goat",  "Ibex",
                                  "Rat",  "WildBoar", "WildRabbit", "Random"};

// A fault in the level text: the JSON path and what is wrong there.
struct LevelFault {
    std::string where;
    std::string what;
};

// The shortest text that reads back as the same float ("0.1", "400").
std::string Text(float value) {
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

const json& Member(const json& object, const char* key, const std::string& where) {
    if (!object.is_object()) throw LevelFault{where, "expected an object"};
    auto it = object.find(key);
    if (it == object.end()) throw LevelFault{where + "." + key, "missing"};
    return *it;
}

float Number(const json& j, const std::string& where, float low, float high) {
    if (!j.is_number()) throw LevelFault{where, "expected a number"};
    // Compared wide: narrowing a number beyond float's range first is not a value.
    const double value = j.get<double>();
    if (!(value >= low && value <= high))
        throw LevelFault{where, "expected " + Text(low) + " to " + Text(high)};
    return static_cast<float>(value);
}

// `high` is at least 0 for every field.
int64_t Whole(const json& j, const std::string& where, int64_t low, int64_t high) {
    if (!j.is_number_integer()) throw LevelFault{where, "expected a whole number"};
    // Compared before narrowing: a large unsigned value must not wrap into the range.
    const bool fits = j.is_number_unsigned() ? j.get<uint64_t>() <= static_cast<uint64_t>(high)
                                             : j.get<int64_t>() <= high;
    const int64_t value = fits ? j.get<int64_t>() : 0;
    if (!fits || value < low)
        throw LevelFault{where, "expected " + std::to_string(low) + " to " + std::to_string(high)};
    return value;
}

int Count(const json& j, const std::string& where, int low, int high) {
    return static_cast<int>(Whole(j, where, low, high));
}

std::string Name(const json& j, const std::string& where) {
    if (!j.is_string()) throw LevelFault{where, "expected text"};
    std::string text = j.get<std::string>();
    if (text.empty() || text.size() > B::MaxNameLength)
        throw LevelFault{where,
                         "expected 1 to " + std::to_string(B::MaxNameLength) + " characters"};
    return text;
}

const json& Array(const json& j, const std::string& where, size_t size, const char* shape) {
    if (!j.is_array() || j.size() != size)
        throw LevelFault{where, std::string("expected ") + shape};
    return j;
}

// A point on the level's ground: x and z inside its rectangle, y above the ground.
glm::vec3 Position(const json& j, const std::string& where, const LevelData& level) {
    Array(j, where, 3, "[x, y, z]");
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

template <class T, class Fn>
std::vector<T> List(const json& object, const char* key, const std::string& where, size_t max_items,
                    Fn read) {
    std::vector<T> out;
    auto it = object.find(key);
    if (it == object.end()) return out;
    const std::string path = where + "." + key;
    if (!it->is_array()) throw LevelFault{path, "expected a list"};
    if (it->size() > max_items)
        throw LevelFault{path, "expected at most " + std::to_string(max_items) + " items"};
    out.reserve(it->size());
    for (size_t i = 0; i < it->size(); ++i)
        out.push_back(read((*it)[i], path + "[" + std::to_string(i) + "]"));
    return out;
}

float Optional(const json& object, const char* key, float fallback, const std::string& where,
               float low, float high) {
    auto it = object.find(key);
    return it == object.end() ? fallback : Number(*it, where + "." + key, low, high);
}

int Kind(const json& j, const std::string& where) {
    if (!j.is_string()) throw LevelFault{where, "expected a creature kind"};
    for (int i = 0; i <= kKinds; ++i)
        if (j.get<std::string>() == kKindNames[i]) return i;
    throw LevelFault{where, "unknown creature kind '" + j.get<std::string>() + "'"};
}

LevelZone Zone(const json& j, const std::string& where, const LevelData& level) {
    LevelZone z;
    z.name = Name(Member(j, "name", where), where + ".name");
    z.kind = Kind(Member(j, "kind", where), where + ".kind");
    const json& batch = Array(Member(j, "batch", where), where + ".batch", 2, "[min, max]");
    const std::string bounds = "expected 0 <= min < max <= " + std::to_string(B::MaxBatch);
    z.batch_min = Count(batch[0], where + ".batch[0]", 0, B::MaxBatch);
    z.batch_max = Count(batch[1], where + ".batch[1]", 0, B::MaxBatch);
    if (z.batch_max <= z.batch_min) throw LevelFault{where + ".batch", bounds};
    z.invisible_distance =
        Optional(j, "invisibleDistance", z.invisible_distance, where, 0, B::MaxDistance);
    z.scatter_radius =
        Optional(j, "scatterRadius", z.scatter_radius, where, 0, B::MaxScatterRadius);
    z.position = Position(Member(j, "position", where), where + ".position", level);
    if (j.contains("size")) z.size = Size(j["size"], where + ".size", B::MaxZoneSide);
    z.spots = List<glm::vec3>(
        j, "spots", where, B::MaxSpots,
        [&](const json& s, const std::string& at) { return Position(s, at, level); });
    if (z.spots.size() < 2)
        throw LevelFault{where + ".spots", "needs at least two spots (the first is never used)"};
    if (j.contains("checkers"))
        z.checkers = Count(j["checkers"], where + ".checkers", 0, B::MaxCheckers);
    return z;
}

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
    if (it == root.end()) return;
    if (!it->is_array() || it->size() != kKinds)
        throw LevelFault{"pool", "expected eight copy counts, one per creature kind"};
    int total = 0;
    for (size_t i = 0; i < kKinds; ++i) {
        level.pool_sizes[i] =
            Count((*it)[i], "pool[" + std::to_string(i) + "]", 0, B::MaxPoolPerKind);
        total += level.pool_sizes[i];
    }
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
            demand += z.batch_max - 1;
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
    z.enabled = true;
    if (it->contains("maxZombies"))
        z.max_zombies = Count((*it)["maxZombies"], where + ".maxZombies", 1, B::MaxZombies);
    z.min_radius = Optional(*it, "minRadius", z.min_radius, where, 0, B::MaxZombieRadius);
    z.max_radius = Optional(*it, "maxRadius", z.max_radius, where, 0, B::MaxZombieRadius);
    if (z.max_radius < z.min_radius)
        throw LevelFault{where + ".maxRadius", "expected minRadius to " + Text(B::MaxZombieRadius)};
    z.start_time = Optional(*it, "startTime", z.start_time, where, 0, B::MaxStartTime);
    if (it->contains("zoneName")) z.zone_name = Name((*it)["zoneName"], where + ".zoneName");
}

void Read(const json& root, LevelData& level) {
    const std::string top = "level";
    if (!root.is_object()) throw LevelFault{top, "expected an object"};
    if (root.contains("name")) level.name = Name(root["name"], "name");
    ReadGround(root, level);

    const auto position = [&](const json& j, const std::string& at) {
        return Position(j, at, level);
    };
    const auto box = [&](float max_side) {
        return [&, max_side](const json& j, const std::string& at) {
            return LevelBox{Position(Member(j, "position", at), at + ".position", level),
                            Size(Member(j, "size", at), at + ".size", max_side)};
        };
    };
    level.spawn_points = List<LevelPose>(
        root, "spawnPoints", top, B::MaxSpawnPoints, [&](const json& j, const std::string& at) {
            return LevelPose{position(Member(j, "position", at), at + ".position"),
                             Optional(j, "yaw", 0, at, -B::MaxYaw, B::MaxYaw)};
        });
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
    CheckPoolCoversZones(level);
    ReadZombies(root, level);
    if (auto it = root.find("boss"); it != root.end()) {
        if (!it->is_boolean()) throw LevelFault{"boss", "expected true or false"};
        level.boss = it->get<bool>();
    }
}

std::string TooLarge() {
    return "larger than the " + std::to_string(B::MaxFileBytes) + " bytes a level file may have";
}

}  // namespace

bool LevelLoader::Parse(const std::string& text, const std::string& source, LevelData& out,
                        std::string& error) {
    if (text.size() > B::MaxFileBytes) {
        error = source + ": " + TooLarge();
        return false;
    }
    const json root = json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (root.is_discarded()) {
        error = source + ": not valid JSON";
        return false;
    }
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
    if (!ec && std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
        error = path + ": not a file";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": cannot be read";
        return false;
    }
    // Read one byte past the bound, never the whole of an oversized file.
    std::string text(B::MaxFileBytes + 1, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    if (in.bad()) {
        error = path + ": cannot be read";
        return false;
    }
    text.resize(static_cast<size_t>(in.gcount()));
    if (text.size() > B::MaxFileBytes) {
        error = path + ": " + TooLarge();
        return false;
    }
    return Parse(text, path, out, error);
}

std::string LevelLoader::PathFor(int64_t level_number) {
    return wp::assets_path() + "/levels/level" + std::to_string(level_number) + ".json";
}
