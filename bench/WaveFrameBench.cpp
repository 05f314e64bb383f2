// One GamePlay frame during the fiercest wave: fourteen hostile enemies and the bear boss,
// placed around the character by a WaveManager and all chasing it, on top of the level's
// own content. The character cannot die here, so every frame measured is one of the fight.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "gameplay/PlayerManager.h"
#include "missions/WaveManager.h"
#include "platform/actors/character_controller.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/nav/nav_agent.h"
#include "platform/store/debug_log.h"
#include "scenes/GamePlayParts.h"
#include "scenes/GameRun.h"

namespace {

namespace fs = std::filesystem;

// Pool kinds 0 (Bear) and 6 (WildBoar) are the hostile ones.
WaveManager::wave FiercestWave() {
    WaveManager::wave w;
    for (int i = 0; i < 5; ++i) w.enemies.push_back(GamePlayParts::CreatureTemplate(0));
    for (int i = 0; i < 5; ++i) w.enemies.push_back(GamePlayParts::CreatureTemplate(6));
    for (int i = 0; i < 4; ++i) w.enemies.push_back(GamePlayParts::ZombieTemplate());
    w.enemies.push_back(GamePlayParts::BossTemplate());
    w.nearPlayer = true;
    w.rangeAroundPlayer = 12;
    return w;
}

bool Walking(const wp::GameObject* enemy) {
    const auto* agent = enemy != nullptr ? enemy->get_component<wp::NavAgent>() : nullptr;
    return agent != nullptr && agent->on_mesh() && glm::length(agent->velocity()) > 0.1f;
}

void BM_WaveFrame(benchmark::State& state) {
    std::string pattern = (fs::temp_directory_path() / "wildpaw-wave-bench-XXXXXX").string();
    const fs::path folder = mkdtemp(pattern.data());
    wp::LogCapture quiet;  // keep the run's lines out of the report
    {
        GameRun run({folder.string(), "GamePlay", 42});
        run.frame(1.0 / 60);
        auto& character =
            *PlayerManager::Instance->CurrentPlayer->get_component<wp::CharacterController>();
        character.max_health = 1e9f;
        character.add_health(1e9f);

        wp::GameObject* holder = run.engine().active_scene()->create_object("WaveManager");
        holder->set_active(false);
        auto* waves = holder->add_component<WaveManager>();
        waves->waves = {FiercestWave()};
        const int size = static_cast<int>(waves->waves[0].enemies.size());
        holder->set_active(true);

        // The countdown (5 s), the placements, then until every enemy has set off.
        std::vector<bool> walked;
        int walking = 0;
        for (int frame = 0; frame < 60 * 20 && (waves->enemiesRemaining < size || walking < size);
             ++frame) {
            run.frame(1.0 / 60);
            walked.resize(waves->enemies.size(), false);
            for (size_t i = 0; i < waves->enemies.size(); ++i) {
                if (walked[i] || !Walking(waves->enemies[i].get())) continue;
                walked[i] = true;
                ++walking;
            }
            quiet.clear();
        }
        state.counters["enemies"] = waves->enemiesRemaining;
        state.counters["walked"] = walking;
        if (waves->enemiesRemaining == size && walking == size) {
            for (auto _ : state) {
                run.frame(1.0 / 60);
                quiet.clear();
            }
            int moving = 0;
            for (const auto& enemy : waves->enemies) moving += Walking(enemy.get()) ? 1 : 0;
            state.counters["moving"] = moving;
        } else {
            state.SkipWithError("the wave was not placed and chasing within 20 s");
        }
    }
    fs::remove_all(folder);
}
BENCHMARK(BM_WaveFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
