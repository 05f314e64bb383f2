// Navigation costs on a play-sized level: building the mesh of a 200 x 200 m terrain with
// rocks (and of a 400 m one), one crowd step of 60 walking agents, and a whole frame of 60
// creatures.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/actors/animator.h"
#include "platform/actors/character_controller.h"
#include "platform/actors/creature_ai.h"
#include "platform/engine/engine.h"
#include "platform/engine/random.h"
#include "platform/nav/nav_agent.h"
#include "platform/nav/nav_mesh.h"
#include "platform/physics/terrain.h"
#include "platform/store/debug_log.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr int kCreatures = 60;

// A closed box on the ground, as the play scene adds its rocks.
void add_box(const glm::vec3& lo, const glm::vec3& hi, std::vector<glm::vec3>& v,
             std::vector<int>& i) {
    const glm::vec3 c[8] = {{lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {hi.x, lo.y, hi.z},
                            {lo.x, lo.y, hi.z}, {lo.x, hi.y, lo.z}, {hi.x, hi.y, lo.z},
                            {hi.x, hi.y, hi.z}, {lo.x, hi.y, hi.z}};
    const int faces[6][4] = {{4, 7, 6, 5}, {0, 1, 2, 3}, {0, 4, 5, 1},
                             {1, 5, 6, 2}, {2, 6, 7, 3}, {3, 7, 4, 0}};
    for (const auto& f : faces) {
        const int base = static_cast<int>(v.size());
        for (const int k : f) v.push_back(c[k]);
        i.insert(i.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
}

// A running engine with the level's terrain, 24 rocks and its mesh built.
struct Level {
    explicit Level(float size = 200, int resolution = 129) {
        wp::GameObject* ground = engine.create_object("Ground");
        terrain = ground->add_component_with<wp::Terrain>([size, resolution](wp::Terrain& t) {
            t.size_x = size;
            t.size_z = size;
            t.relief = 4;
            t.resolution = resolution;
        });
        terrain->triangles(vertices, indices);
        for (int r = 0; r < 24; ++r) {
            const float x = wp::Random::current().range(-90.0f, 90.0f);
            const float z = wp::Random::current().range(-90.0f, 90.0f);
            const float y = terrain->height_at(x, z);
            add_box({x - 2, y - 0.5f, z - 2}, {x + 2, y + 2.5f, z + 2}, vertices, indices);
        }
    }
    glm::vec3 random_point() {
        const float x = wp::Random::current().range(-90.0f, 90.0f);
        const float z = wp::Random::current().range(-90.0f, 90.0f);
        return {x, terrain->height_at(x, z), z};
    }

    wp::LogCapture quiet;
    wp::Engine engine{3};
    wp::Terrain* terrain = nullptr;
    std::vector<glm::vec3> vertices;
    std::vector<int> indices;
};

void BM_BuildTerrainNavMesh(benchmark::State& state) {
    Level level(static_cast<float>(state.range(0)), static_cast<int>(state.range(1)));
    for (auto _ : state) {
        const bool built = wp::NavMesh::current().build(level.vertices, level.indices);
        benchmark::DoNotOptimize(built);
    }
    state.counters["triangles"] = static_cast<double>(level.indices.size()) / 3;
}
// Arguments: the side in metres, samples per side.
BENCHMARK(BM_BuildTerrainNavMesh)
    ->Args({200, 65})
    ->Args({200, 129})
    ->Args({200, 257})
    ->Args({400, 257})
    ->Unit(benchmark::kMillisecond);

void BM_CrowdStep60Agents(benchmark::State& state) {
    Level level;
    wp::NavMesh& mesh = wp::NavMesh::current();
    if (!mesh.build(level.vertices, level.indices)) {
        state.SkipWithError("no mesh");
        return;
    }
    std::vector<int> agents;
    wp::NavAgentParams params;
    params.max_speed = 4;
    for (int a = 0; a < kCreatures; ++a) {
        const int id = mesh.add_agent(level.random_point(), params);
        if (id >= 0) agents.push_back(id);
    }
    // Half of them walk in a herd so that avoidance has neighbours to work on.
    for (size_t a = 0; a < agents.size(); ++a) {
        const glm::vec3 goal = a % 2 == 0 ? glm::vec3(0, 0, 0) : level.random_point();
        mesh.set_agent_target(agents[a], goal);
    }
    for (int warm = 0; warm < 30; ++warm) mesh.step_crowd(static_cast<float>(kFrame));
    for (auto _ : state) mesh.step_crowd(static_cast<float>(kFrame));
    state.counters["agents"] = static_cast<double>(mesh.agent_count());
}
BENCHMARK(BM_CrowdStep60Agents)->Unit(benchmark::kMicrosecond);

// The play frame: 60 creatures (a third hostile) with NavAgents and Animators, a player,
// the crowd and the rest of the engine's frame.
void BM_Frame60Creatures(benchmark::State& state) {
    Level level;
    if (!wp::NavMesh::current().build(level.vertices, level.indices)) {
        state.SkipWithError("no mesh");
        return;
    }
    wp::GameObject* hero = level.engine.create_object("Hero");
    hero->set_tag("Player");
    hero->transform().set_position(level.random_point());
    auto* controller = hero->add_component<wp::CharacterController>();
    controller->max_health = 1e9f;
    for (int c = 0; c < kCreatures; ++c) {
        wp::GameObject* o = level.engine.create_object("Creature");
        const glm::vec3 at = c < 10 ? hero->transform().position() + glm::vec3(c * 2.0f - 10, 0, 8)
                                    : level.random_point();
        o->transform().set_position(at);
        o->add_component<wp::Animator>();
        o->add_component<wp::NavAgent>();
        o->add_component_with<wp::CreatureAI>([c](wp::CreatureAI& ai) {
            ai.temper = c % 3 == 0 ? wp::CreatureTemper::Hostile : wp::CreatureTemper::Prey;
        });
    }
    level.engine.run_for(2.0, kFrame);
    for (auto _ : state) level.engine.run_frame(kFrame);
}
BENCHMARK(BM_Frame60Creatures)->Unit(benchmark::kMicrosecond);

}  // namespace
