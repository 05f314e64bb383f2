#include <algorithm>
#include <string>
#include <vector>

#include "gameplay/EatingObject.h"
#include "gameplay/GameplayManger.h"
#include "gameplay/WaterTrigger.h"
#include "missions/AiSpawningmanger.h"
#include "missions/Ai_Spawner.h"
#include "missions/AnimalManager.h"
#include "missions/NavigationChecker.h"
#include "missions/ObjectPool.h"
#include "missions/itsmanager.h"
#include "platform/engine/resources.h"
#include "platform/engine/visual.h"
#include "platform/nav/nav_mesh.h"
#include "platform/physics/collider.h"
#include "platform/physics/terrain.h"
#include "platform/store/debug_log.h"
#include "scenes/GamePlayParts.h"
#include "scenes/LevelData.h"

namespace GamePlayParts {
namespace {

// Level files give heights above the ground; this puts a point on it.
glm::vec3 OnGround(const wp::Terrain& ground, glm::vec3 p) {
    return {p.x, ground.height_at(p.x, p.z) + p.y, p.z};
}

void AddBoxTriangles(const LevelBox& box, float base, std::vector<glm::vec3>& v,
                     std::vector<int>& idx) {
    const glm::vec3 h = box.size * 0.5f;
    const glm::vec3 c{box.position.x, base + h.y, box.position.z};
    const int first = static_cast<int>(v.size());
    for (int i = 0; i < 8; ++i)
        v.push_back(c +
                    glm::vec3((i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z));
    // Faces wound counter-clockwise seen from outside.
    static const int kFaces[12][3] = {{2, 6, 7}, {2, 7, 3}, {0, 1, 5}, {0, 5, 4},
                                      {0, 4, 6}, {0, 6, 2}, {1, 3, 7}, {1, 7, 5},
                                      {0, 2, 3}, {0, 3, 1}, {4, 5, 7}, {4, 7, 6}};
    for (const auto& f : kFaces)
        for (int k : f) idx.push_back(first + k);
}

// Crowd places for every creature the level can have out at once: each pooled copy, the
// zombie zone's quota, the largest wave and the boss, plus room for the odd extra (a boss per
// enabling, a creature between death and recycling). Every further source of creatures adds its
// count here.
int CrowdSize(const LevelData& level) {
    long creatures = 1;  // the boss
    for (const int copies : level.pool_sizes) creatures += std::max(copies, 0);
    if (level.zombies.enabled) creatures += std::max(level.zombies.max_zombies, 0);
    creatures += MaxWaveSize(level);
    creatures += creatures / 4 + 16;
    return static_cast<int>(std::min<long>(creatures, wp::NavMesh::kMaxCrowdAgents));
}

// The ground's triangles and the obstacles' boxes, which the navigation mesh is built over.
struct NavGeometry {
    std::vector<glm::vec3> vertices;
    std::vector<int> indices;
};

wp::Terrain& BuildGround(wp::Scene& scene, const LevelData& level, wp::GameObject* root) {
    wp::GameObject* ground_object = scene.create_object("Ground", root);
    auto* ground = ground_object->add_component_with<wp::Terrain>([&](wp::Terrain& t) {
        t.size_x = level.ground_size.x;
        t.size_z = level.ground_size.y;
        t.resolution = level.ground_resolution;
        t.relief = level.ground_relief;
        t.seed = level.ground_seed;
    });
    ground->generate();
    AddVisual(*ground_object, static_cast<int>(wp::VisualShape::Terrain),
              {level.ground_size.x, level.ground_relief, level.ground_size.y},
              {0.35f, 0.55f, 0.25f, 1}, {0.45f, 0.4f, 0.3f, 1});
    return *ground;
}

void BuildObstacles(wp::Scene& scene, const LevelData& level, const wp::Terrain& ground,
                    wp::GameObject* root, NavGeometry& geometry) {
    for (size_t i = 0; i < level.obstacles.size(); ++i) {
        const LevelBox& box = level.obstacles[i];
        const float base = ground.height_at(box.position.x, box.position.z);
        wp::GameObject* rock = scene.create_object("Rock" + std::to_string(i), root);
        rock->transform().set_position({box.position.x, base + box.size.y / 2, box.position.z});
        AddVisual(*rock, static_cast<int>(wp::VisualShape::Box), box.size, {0.5f, 0.5f, 0.48f, 1});
        rock->add_component_with<wp::Collider>(
            [&](wp::Collider& c) { wp::Collider::make_box(c, box.size); });
        AddBoxTriangles(box, base, geometry.vertices, geometry.indices);
    }
}

void BuildNavMesh(const LevelData& level, const NavGeometry& geometry) {
    wp::NavBuildSettings nav;
    nav.max_agents = CrowdSize(level);
    // Metre cells trace rocks and shores to a metre and build in a quarter of the time of
    // the default half-metre ones (BM_GamePlayOpen measures the scene's opening).
    nav.cell_size = 1.0f;
    if (!wp::NavMesh::current().build(geometry.vertices, geometry.indices, nav))
        wp::log_error("level '" + level.name + "': the ground gives no navigation mesh");
}

// The character's "Animal" collider shows the drink button while inside.
void BuildWater(wp::Scene& scene, const LevelData& level, const wp::Terrain& ground,
                GameplayManger& manager, wp::GameObject* root) {
    for (size_t i = 0; i < level.water.size(); ++i) {
        const LevelBox& pond = level.water[i];
        wp::GameObject* water = scene.create_object("Water" + std::to_string(i), root);
        water->set_tag("Water");
        water->transform().set_position(OnGround(ground, pond.position));
        AddVisual(*water, static_cast<int>(wp::VisualShape::Plane),
                  {pond.size.x, 0.05f, pond.size.z}, {0.15f, 0.4f, 0.75f, 0.85f});
        water->add_component_with<wp::Collider>(
            [&](wp::Collider& c) { wp::Collider::make_box(c, pond.size, {}, true); });
        wp::GameObject* drink = manager.water->game_object();
        water->add_component_with<WaterTrigger>(
            [drink](WaterTrigger& w) { w.drinkButton = drink; });
    }
}

// Food lying about: the eatable volume is a child; eaten, the food object goes.
void BuildFood(wp::Scene& scene, const LevelData& level, const wp::Terrain& ground,
               wp::GameObject* root) {
    for (size_t i = 0; i < level.food.size(); ++i) {
        wp::GameObject* food = scene.create_object("Food" + std::to_string(i), root);
        food->transform().set_position(OnGround(ground, level.food[i]));
        AddVisual(*food, static_cast<int>(wp::VisualShape::Box), {0.8f, 0.3f, 0.5f},
                  {0.6f, 0.15f, 0.12f, 1});
        wp::GameObject* zone = scene.create_object("EatZone", food);
        zone->add_component_with<wp::Collider>(
            [](wp::Collider& c) { wp::Collider::make_sphere(c, 1.2f, {}, true); });
        zone->add_component<EatingObject>();
    }
}

// One entry per creature kind, in kind order.
void BuildPool(wp::Scene& scene, const LevelData& level, wp::GameObject* root) {
    wp::GameObject* pool_object = scene.create_object("ObjectPool", root);
    pool_object->transform().set_position({0, -50, 0});
    pool_object->add_component_with<ObjectPool>([&](ObjectPool& pool) {
        for (int kind = 0; kind < Ai_Spawner::KindCount; ++kind) {
            MultiDimensionalPool entry;
            entry.templateObject = CreatureTemplate(kind);
            entry.poolSize = level.pool_sizes[static_cast<size_t>(kind)];
            pool.objRegistry.push_back(std::move(entry));
        }
    });
}

// A spawn zone with its spots and navigation checkers.
void BuildSpawnZone(wp::Scene& scene, const LevelZone& z, const wp::Terrain& ground,
                    wp::GameObject* root) {
    wp::GameObject* zone = scene.create_object(z.name, root);
    zone->set_layer(SpawnZoneLayer);
    zone->transform().set_position(OnGround(ground, z.position));
    zone->add_component_with<wp::Collider>([&](wp::Collider& c) {
        wp::Collider::make_box(c, z.size, {0, z.size.y / 2, 0}, true);
    });
    std::vector<wp::Handle<wp::GameObject>> spots;
    for (size_t s = 0; s < z.spots.size(); ++s) {
        wp::GameObject* spot = scene.create_object(z.name + "Spot" + std::to_string(s), zone);
        spot->transform().set_position(OnGround(ground, z.spots[s]));
        spots.emplace_back(spot);
    }
    zone->add_component_with<Ai_Spawner>([&](Ai_Spawner& spawner) {
        spawner.AiSpawnpoint = spots;
        spawner.Animal = static_cast<Ai_Spawner::AnimalTypes>(z.kind);
        spawner.Min_itemSpawn = z.batch_min;
        spawner.Max_itemSpawn = z.batch_max;
        spawner.Invisibledistance = z.invisible_distance;
        spawner.T_Radius = z.scatter_radius;
    });
    for (int c = 0; c < z.checkers; ++c) {
        wp::GameObject* checker = scene.create_object(z.name + "Checker" + std::to_string(c), zone);
        AddVisual(*checker, static_cast<int>(wp::VisualShape::Box), {0.5f, 0.2f, 0.5f},
                  {0.8f, 0.8f, 0.3f, 1});
        checker->add_component_with<NavigationChecker>(
            [zone](NavigationChecker& n) { n.Root = zone; });
    }
}

// The zombie zone, when the level has one. Its manager sits with the gameplay manager,
// which the tutorial switches on together with it; without a zone it has no quota.
void BuildZombieZone(wp::Scene& scene, const LevelData& level, GameplayManger& manager,
                     wp::GameObject* root) {
    wp::GameObject* zombies = scene.create_object("ZombieZone", root);
    wp::GameObject* zombie_content = scene.create_object("ZombieZoneContent", zombies);
    AddVisual(*zombie_content, static_cast<int>(wp::VisualShape::Plane), {30, 0.02f, 30},
              {0.3f, 0.35f, 0.25f, 1});
    manager.game_object()->add_component_with<AnimalManager>([&](AnimalManager& m) {
        m.animalPrefab = {ZombieTemplate()};
        m.maxanimal = level.zombies.enabled ? level.zombies.max_zombies : 0;
        m.minSpawnRadius = level.zombies.min_radius;
        m.maxSpawnRadius = level.zombies.max_radius;
        m.SpawnZombieStarttime = level.zombies.start_time;
        m.zoneName = level.zombies.zone_name;
        m.currentzone = zombie_content;
    });
    zombies->set_active(level.zombies.enabled);
}

// The bear boss comes from its stored template when the loader is enabled.
void BuildBossLoader(wp::Scene& scene, const LevelData& level, wp::GameObject* root) {
    wp::Resources::register_template(itsmanager::BossPath, BossTemplate());
    wp::GameObject* boss_loader = scene.create_object("BossLoader", root);
    boss_loader->add_component<itsmanager>();
    boss_loader->set_active(level.boss);
}

}  // namespace

void BuildLevel(wp::Scene& scene, const LevelData& level, GameplayManger& manager,
                wp::GameObject* root) {
    // Ground and obstacles, then the navigation mesh over them.
    wp::Terrain& ground = BuildGround(scene, level, root);
    NavGeometry geometry;
    ground.triangles(geometry.vertices, geometry.indices);
    BuildObstacles(scene, level, ground, root, geometry);
    BuildNavMesh(level, geometry);

    BuildWater(scene, level, ground, manager, root);
    BuildFood(scene, level, ground, root);
    BuildPool(scene, level, root);
    for (const LevelZone& z : level.zones) BuildSpawnZone(scene, z, ground, root);
    scene.create_object("AiSpawningmanger", root)->add_component<AiSpawningmanger>();
    BuildZombieZone(scene, level, manager, root);
    BuildBossLoader(scene, level, root);
}

}  // namespace GamePlayParts
