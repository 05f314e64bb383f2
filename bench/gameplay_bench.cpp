// The GamePlay scene: opening it (the level build, navigation mesh included, and its first
// frame), and one whole frame — every component, the collision step, navigation and the
// crowd — on the densest shipped level with every pooled creature out in the world, and
// with ten times as many creatures.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <glm/geometric.hpp>
#include <nlohmann/json.hpp>

#include "missions/ObjectPool.h"
#include "platform/engine/assets.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/handle.h"
#include "platform/engine/random.h"
#include "platform/nav/nav_agent.h"
#include "platform/physics/terrain.h"
#include "platform/store/debug_log.h"
#include "scenes/GameRun.h"
#include "scenes/PoolStaging.h"

namespace {

namespace fs = std::filesystem;

// A scratch folder with a copy of the assets whose first level is the densest shipped one
// with its pool scaled; the game's assets path points at it while it lives.
class ScaledLevel {
public:
    explicit ScaledLevel(int scale) {
        std::string pattern = (fs::temp_directory_path() / "wildpaw-bench-XXXXXX").string();
        folder_ = mkdtemp(pattern.data());
        original_assets_ = wp::assets_path();
        fs::create_directories(folder_ / "assets" / "levels");
        std::ifstream in(original_assets_ + "/levels/level2.json");
        std::stringstream text;
        text << in.rdbuf();
        nlohmann::json level = nlohmann::json::parse(text.str());
        for (auto& n : level["pool"]) n = n.get<int>() * scale;
        std::ofstream(folder_ / "assets" / "levels" / "level1.json") << level.dump(2);
        wp::set_assets_path((folder_ / "assets").string());
    }
    ~ScaledLevel() {
        wp::set_assets_path(original_assets_);
        fs::remove_all(folder_);
    }
    ScaledLevel(const ScaledLevel&) = delete;
    ScaledLevel& operator=(const ScaledLevel&) = delete;
    std::string data() const { return (folder_ / "data").string(); }

private:
    fs::path folder_;
    std::string original_assets_;
};

// Opening the scene, as the level flow does it: the build (ground, navigation mesh, pool,
// zones, character) and the first frame that runs it.
void BM_GamePlayOpen(benchmark::State& state) {
    ScaledLevel level(1);
    wp::LogCapture quiet;
    for (auto _ : state) {
        state.PauseTiming();
        auto run = std::make_unique<GameRun>(RunOptions{level.data(), "GamePlay", 42});
        state.ResumeTiming();
        run->frame(1.0 / 60);
        state.PauseTiming();
        run.reset();
        quiet.clear();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_GamePlayOpen)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_GameplayFrame(benchmark::State& state) {
    const int scale = static_cast<int>(state.range(0));
    ScaledLevel level(scale);
    wp::LogCapture quiet;  // keep the run's lines out of the report
    GameRun run({level.data(), "GamePlay", 42});
    run.frame(1.0 / 60);
    run.frame(1.0 / 60);
    // Every pooled creature out on the ground around the character.
    std::vector<wp::Handle<wp::GameObject>> creatures =
        PoolStaging::HandOutEveryCopy(glm::vec3(0.0f), 70.0f);
    // The frame measured is one of a world in which every creature walks: each is in the
    // crowd and has been walking by the crowd in the first seconds. Grazing prey set off
    // within 3 s, but a spot picked a few centimetres away is reached at once and the next
    // comes 3 to 6 s later, so the wait runs until all have walked, up to 12 s.
    std::vector<bool> walked(creatures.size(), false);
    int walking = 0;
    for (int frame = 0; frame < 720 && walking < static_cast<int>(creatures.size()); ++frame) {
        run.frame(1.0 / 60);
        for (size_t i = 0; i < creatures.size(); ++i) {
            const wp::GameObject* c = creatures[i].get();
            const auto* agent = c != nullptr ? c->get_component<wp::NavAgent>() : nullptr;
            if (!walked[i] && agent != nullptr && agent->on_mesh() &&
                glm::length(agent->velocity()) > 0.1f) {
                walked[i] = true;
                ++walking;
            }
        }
    }
    state.counters["creatures"] = static_cast<double>(creatures.size());
    state.counters["walking"] = walking;
    if (walking != static_cast<int>(creatures.size())) {
        const std::string why =
            std::to_string(walking) + " of " + std::to_string(creatures.size()) + " creatures walk";
        state.SkipWithError(why.c_str());
        return;
    }
    for (auto _ : state) {
        run.frame(1.0 / 60);
        quiet.clear();
    }
    // How many walk in the last frame measured; grazing prey stand a while between spots.
    int moving = 0;
    for (const auto& handle : creatures) {
        const wp::GameObject* c = handle.get();
        const auto* agent = c != nullptr ? c->get_component<wp::NavAgent>() : nullptr;
        if (agent != nullptr && agent->on_mesh() && glm::length(agent->velocity()) > 0.1f) ++moving;
    }
    state.counters["moving"] = moving;
}
BENCHMARK(BM_GameplayFrame)->Arg(1)->Arg(10)->Unit(benchmark::kMicrosecond);

}  // namespace
