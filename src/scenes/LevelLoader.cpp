#include <cmath>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/engine/assets.h"
#include "scenes/LevelData.h"

namespace {

using nlohmann::json;

// A fault in the level text: the JSON path and what is wrong there.
struct LevelFault {
    std::string where;
    std::string what;
};

const json& Member(const json& object, const char* key, const std::string& where) {
    if (!object.is_object()) throw LevelFault{where, "expected an object"};
    auto it = object.find(key);
    if (it == object.end()) throw LevelFault{where + "." + key, "missing"};
    return *it;
}

float Number(const json& j, const std::string& where) {
    if (!j.is_number()) throw LevelFault{where, "expected a number"};
    // Read wide first: narrowing a number beyond float's range is not a value.
    const double value = j.get<double>();
    if (!std::isfinite(value) || std::abs(value) > 1e6) throw LevelFault{where, "out of range"};
    return static_cast<float>(value);
}

int Integer(const json& j, const std::string& where) {
    if (!j.is_number_integer()) throw LevelFault{where, "expected a whole number"};
    return j.get<int>();
}

glm::vec3 Vec3(const json& j, const std::string& where) {
    if (!j.is_array() || j.size() != 3) throw LevelFault{where, "expected [x, y, z]"};
    return {Number(j[0], where + "[0]"), Number(j[1], where + "[1]"), Number(j[2], where + "[2]")};
}

template <class T, class Fn>
std::vector<T> List(const json& object, const char* key, const std::string& where, Fn read) {
    std::vector<T> out;
    auto it = object.find(key);
    if (it == object.end()) return out;
    const std::string path = where + "." + key;
    if (!it->is_array()) throw LevelFault{path, "expected a list"};
    for (size_t i = 0; i < it->size(); ++i)
        out.push_back(read((*it)[i], path + "[" + std::to_string(i) + "]"));
    return out;
}

float Optional(const json& object, const char* key, float fallback, const std::string& where) {
    auto it = object.find(key);
    return it == object.end() ? fallback : Number(*it, where + "." + key);
}

LevelBox Box(const json& j, const std::string& where) {
    return {Vec3(Member(j, "position", where), where + ".position"),
            Vec3(Member(j, "size", where), where + ".size")};
}

int Kind(const json& j, const std::string& where) {
    static const char* const kNames[] = {"Bear", "Cattle",   "Deer",       "Goat",  "Ibex",
                                         "Rat",  "WildBoar", "WildRabbit", "Random"};
    if (!j.is_string()) throw LevelFault{where, "expected a creature kind"};
    for (int i = 0; i < 9; ++i)
        if (j.get<std::string>() == kNames[i]) return i;
    throw LevelFault{where, "unknown creature kind '" + j.get<std::string>() + "'"};
}

LevelZone Zone(const json& j, const std::string& where) {
    LevelZone z;
    const json& name = Member(j, "name", where);
    if (!name.is_string()) throw LevelFault{where + ".name", "expected text"};
    z.name = name.get<std::string>();
    z.kind = Kind(Member(j, "kind", where), where + ".kind");
    const json& batch = Member(j, "batch", where);
    if (!batch.is_array() || batch.size() != 2)
        throw LevelFault{where + ".batch", "expected [min, max]"};
    z.batch_min = Integer(batch[0], where + ".batch[0]");
    z.batch_max = Integer(batch[1], where + ".batch[1]");
    if (z.batch_min < 0 || z.batch_max <= z.batch_min)
        throw LevelFault{where + ".batch", "expected 0 <= min < max"};
    z.invisible_distance = Optional(j, "invisibleDistance", z.invisible_distance, where);
    z.scatter_radius = Optional(j, "scatterRadius", z.scatter_radius, where);
    z.position = Vec3(Member(j, "position", where), where + ".position");
    if (j.contains("size")) z.size = Vec3(j["size"], where + ".size");
    z.spots = List<glm::vec3>(j, "spots", where, Vec3);
    if (z.spots.size() < 2)
        throw LevelFault{where + ".spots", "needs at least two spots (the first is never used)"};
    if (j.contains("checkers")) z.checkers = Integer(j["checkers"], where + ".checkers");
    return z;
}

LevelPose Pose(const json& j, const std::string& where) {
    LevelPose p;
    p.position = Vec3(Member(j, "position", where), where + ".position");
    p.yaw = Optional(j, "yaw", 0, where);
    return p;
}

void Read(const json& root, LevelData& level) {
    const std::string top = "level";
    if (!root.is_object()) throw LevelFault{top, "expected an object"};
    if (auto it = root.find("name"); it != root.end() && it->is_string())
        level.name = it->get<std::string>();

    const json& ground = Member(root, "ground", top);
    const json& size = Member(ground, "size", "ground");
    if (!size.is_array() || size.size() != 2) throw LevelFault{"ground.size", "expected [x, z]"};
    level.ground_size = {Number(size[0], "ground.size[0]"), Number(size[1], "ground.size[1]")};
    if (level.ground_size.x <= 0 || level.ground_size.y <= 0)
        throw LevelFault{"ground.size", "must be positive"};
    if (ground.contains("resolution"))
        level.ground_resolution = Integer(ground["resolution"], "ground.resolution");
    if (level.ground_resolution < 2 || level.ground_resolution > 1025)
        throw LevelFault{"ground.resolution", "expected 2 to 1025"};
    level.ground_relief = Optional(ground, "relief", level.ground_relief, "ground");
    if (ground.contains("seed"))
        level.ground_seed = static_cast<uint32_t>(Integer(ground["seed"], "ground.seed"));

    level.spawn_points = List<LevelPose>(root, "spawnPoints", top, Pose);
    if (level.spawn_points.empty())
        throw LevelFault{"spawnPoints", "needs at least one spawn point"};
    level.obstacles = List<LevelBox>(root, "obstacles", top, Box);
    level.water = List<LevelBox>(root, "water", top, Box);
    level.food = List<glm::vec3>(root, "food", top, Vec3);
    level.zones = List<LevelZone>(root, "zones", top, Zone);

    if (auto it = root.find("pool"); it != root.end()) {
        if (!it->is_array() || it->size() != 8)
            throw LevelFault{"pool", "expected eight copy counts, one per creature kind"};
        for (size_t i = 0; i < 8; ++i) {
            level.pool_sizes[i] = Integer((*it)[i], "pool[" + std::to_string(i) + "]");
            if (level.pool_sizes[i] < 0 || level.pool_sizes[i] > 1000)
                throw LevelFault{"pool[" + std::to_string(i) + "]", "expected 0 to 1000"};
        }
    }
    // A zone wakes to an empty pool entry only to fail: every kind it may draw needs copies.
    for (size_t i = 0; i < level.zones.size(); ++i) {
        const LevelZone& z = level.zones[i];
        const bool random = z.kind == 8;
        for (int kind = 0; kind < 8; ++kind) {
            if ((random || kind == z.kind) && level.pool_sizes[static_cast<size_t>(kind)] == 0)
                throw LevelFault{"level.zones[" + std::to_string(i) + "].kind",
                                 "the pool has no copies of kind " + std::to_string(kind)};
        }
    }
    if (auto it = root.find("zombies"); it != root.end()) {
        const std::string where = "zombies";
        LevelZombieZone& z = level.zombies;
        z.enabled = true;
        if (it->contains("maxZombies"))
            z.max_zombies = Integer((*it)["maxZombies"], where + ".maxZombies");
        z.min_radius = Optional(*it, "minRadius", z.min_radius, where);
        z.max_radius = Optional(*it, "maxRadius", z.max_radius, where);
        z.start_time = Optional(*it, "startTime", z.start_time, where);
        if (it->contains("zoneName")) {
            if (!(*it)["zoneName"].is_string())
                throw LevelFault{where + ".zoneName", "expected text"};
            z.zone_name = (*it)["zoneName"].get<std::string>();
        }
    }
    if (auto it = root.find("boss"); it != root.end()) {
        if (!it->is_boolean()) throw LevelFault{"boss", "expected true or false"};
        level.boss = it->get<bool>();
    }
}

}  // namespace

bool LevelLoader::Parse(const std::string& text, const std::string& source, LevelData& out,
                        std::string& error) {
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
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": cannot be read";
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return Parse(text.str(), path, out, error);
}

std::string LevelLoader::PathFor(int level_number) {
    return wp::assets_path() + "/levels/level" + std::to_string(level_number) + ".json";
}
