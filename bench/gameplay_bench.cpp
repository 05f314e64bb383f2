// One whole GamePlay frame — every component, the collision step, navigation and the
// crowd — on the densest shipped level with every pooled creature out in the world, and
// with ten times as many creatures.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "missions/ObjectPool.h"
#include "platform/engine/assets.h"
#include "platform/engine/engine.h"
#include "platform/engine/random.h"
#include "platform/store/debug_log.h"
#include "scenes/GameRun.h"

namespace {

namespace fs = std::filesystem;

// A copy of the assets folder whose first level is the densest one with its pool scaled.
std::string ScaledAssets(const fs::path& root, int scale) {
    const std::string original = wp::assets_path();
    fs::create_directories(root / "levels");
    std::ifstream in(original + "/levels/level2.json");
    std::stringstream text;
    text << in.rdbuf();
    nlohmann::json level = nlohmann::json::parse(text.str());
    for (auto& n : level["pool"]) n = n.get<int>() * scale;
    std::ofstream(root / "levels" / "level1.json") << level.dump(2);
    return original;
}

void BM_GameplayFrame(benchmark::State& state) {
    const int scale = static_cast<int>(state.range(0));
    std::string pattern = (fs::temp_directory_path() / "wildpaw-bench-XXXXXX").string();
    const fs::path folder = mkdtemp(pattern.data());
    const std::string original_assets = ScaledAssets(folder / "assets", scale);
    wp::set_assets_path((folder / "assets").string());
    wp::LogCapture quiet;  // keep the run's lines out of the report
    int creatures = 0;
    {
        GameRun run({(folder / "data").string(), "GamePlay", 42});
        run.frame(1.0 / 60);
        run.frame(1.0 / 60);
        // Every pooled creature out in the world around the character.
        wp::Random& rng = wp::random();
        for (size_t kind = 0; kind < ObjectPool::instance->objRegistry.size(); ++kind) {
            const size_t copies = ObjectPool::instance->objRegistry[kind].pooledObjs.size();
            for (size_t i = 0; i < copies; ++i) {
                const glm::vec3 at(rng.range(-70.0f, 70.0f), 0, rng.range(-70.0f, 70.0f));
                ObjectPool::instance
                    ->SpawnPooledObj(static_cast<int>(kind), at, glm::quat(1, 0, 0, 0))
                    ->set_parent(nullptr, true);
                ++creatures;
            }
        }
        for (int i = 0; i < 120; ++i) run.frame(1.0 / 60);
        for (auto _ : state) {
            run.frame(1.0 / 60);
            quiet.clear();
        }
    }
    wp::set_assets_path(original_assets);
    fs::remove_all(folder);
    state.counters["creatures"] = creatures;
}
BENCHMARK(BM_GameplayFrame)->Arg(1)->Arg(10)->Unit(benchmark::kMicrosecond);

}  // namespace
