#include "missions/WaveManager.h"

#include <array>
#include <string>

#include "gameplay/GameplayManger.h"
#include "gameplay/PlayerManager.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/random.h"
#include "platform/nav/nav_mesh.h"
#include "platform/store/debug_log.h"
#include "platform/ui/text_widget.h"
#include "platform/ui/tween.h"

wp::StaticRef<WaveManager> WaveManager::instance;

namespace {

const glm::quat kIdentity(1, 0, 0, 0);

}  // namespace

void WaveManager::awake() {
    instance = this;
}

void WaveManager::on_enable() {
    deployWave();
}

bool WaveManager::RandomPoint(const glm::vec3& center, float range, glm::vec3& result) {
    const glm::vec3 p = center + wp::Random::current().inside_unit_sphere() * range;
    if (auto point = wp::NavMesh::current().sample_position(p, 1.0f)) {
        result = *point;
        return true;
    }
    result = glm::vec3(0);
    return false;
}

void WaveManager::deployWave() {
    GameplayManger::Instance->message->game_object()->set_active(true);
    Announce(0);
}

// Each step of the countdown is started by the end of the one before, so the texts are
// complete at 1, 3 and 5 s. The tweens are owned by this component: disabling it during
// the countdown ends the chain without placing anything.
void WaveManager::Announce(size_t step) {
    struct Step {
        const char* text;
        float seconds;
    };
    static constexpr std::array<Step, 5> kCountdown{{{"", 0},
                                                     {"Wave Incoming in 3", 1},
                                                     {"Wave Incoming in 2", 2},
                                                     {"Wave Incoming in 1", 2},
                                                     {"", 0}}};
    if (step == kCountdown.size()) {
        Deploy();
        return;
    }
    GameplayManger& hud = *GameplayManger::Instance;
    if (step == 1) hud.wavemessageimg->set_active(true);
    wp::tween_text(*hud.message, kCountdown[step].text, kCountdown[step].seconds,
                   [this, step] { Announce(step + 1); }, {.owner = this});
}

void WaveManager::Deploy() {
    GameplayManger& hud = *GameplayManger::Instance;
    hud.wavemessageimg->set_active(false);
    hud.message->game_object()->set_active(false);
    hud.wavestatusimg->set_active(true);
    givenUp = 0;

    // The loop covers the wave being deployed even after currentWave moves on during it.
    const wave& w = waves.at(static_cast<size_t>(currentWave));
    const size_t size = w.enemies.size();
    // The wave coming in, whole, from its first moment: the passes count it down from the
    // second after its last placement.
    ShowStatus(currentWave + 1, static_cast<int>(size));
    for (size_t j = 0; j < size; ++j) {
        wp::log("wave1");
        bool defer = false;
        glm::vec3 point;
        if (w.customSpawnPoint) {
            wp::log("wave2");
            if (const wp::GameObject* spot = w.spawnPoint.get()) {
                wp::log("wave3");
                Place(w.enemies[j], spot->transform().position(), spot->transform().rotation());
                Count(size);
            } else {
                wp::log("wave4");
                if (RandomPoint(PlayerPosition(), w.rangeAroundPlayer, point)) {
                    Place(w.enemies[j], point, kIdentity);
                    Count(size);
                } else {
                    defer = true;
                }
            }
        } else if (w.nearPlayer) {
            wp::log("wave6");
            if (RandomPoint(PlayerPosition(), w.rangeAroundPlayer, point)) {
                wp::log("wave7");
                Place(w.enemies[j], point, kIdentity);
                Count(size);
            } else {
                defer = true;
            }
        }
        // A wave with neither mode places nothing: the level file refuses such waves.
        if (defer && game_object()->active_in_hierarchy())
            start_routine(checkPoint(static_cast<int>(j)));
    }
}

void WaveManager::Place(const wp::ObjectTemplate& enemy, const glm::vec3& position,
                        const glm::quat& rotation) {
    enemies.emplace_back(wp::Engine::current().instantiate(enemy, position, rotation));
}

void WaveManager::Count(size_t wave_size) {
    ++enemiesRemaining;
    Settle(wave_size);
}

void WaveManager::GiveUp(size_t wave_size) {
    ++givenUp;
    Settle(wave_size);
}

void WaveManager::Settle(size_t wave_size) {
    if (enemiesRemaining + givenUp != static_cast<int>(wave_size)) return;
    start_routine(checkDeath());
    ++currentWave;
}

// Bounded: a wave whose placements kept failing for ever could never be cleared, and the
// level would hang. After the last try the enemy goes to the mesh point nearest to the
// player within the wave's range; with none, it is given up and counts as gone.
wp::Routine WaveManager::checkPoint(int val) {
    for (int tries = 1;; ++tries) {
        co_await wp::wait_seconds(0.1);
        const wave& w = waves.at(static_cast<size_t>(currentWave));
        const wp::ObjectTemplate& enemy = w.enemies.at(static_cast<size_t>(val));
        glm::vec3 point;
        if (RandomPoint(PlayerPosition(), w.rangeAroundPlayer, point)) {
            wp::log(std::to_string(enemies.size()));
            wp::log("wave 9");
            Place(enemy, point, kIdentity);
            Count(w.enemies.size());
            co_return;
        }
        if (tries < kMaxPlacementTries) continue;
        const std::string what = "wave enemy " + std::to_string(val) +
                                 " could not be placed after " +
                                 std::to_string(kMaxPlacementTries) + " tries; ";
        if (auto nearest =
                wp::NavMesh::current().sample_position(PlayerPosition(), w.rangeAroundPlayer)) {
            wp::log(what + "placed at the nearest point to the player");
            Place(enemy, *nearest, kIdentity);
            Count(w.enemies.size());
        } else {
            wp::log(what + "skipped");
            GiveUp(w.enemies.size());
        }
        co_return;
    }
}

wp::Routine WaveManager::checkDeath() {
    co_await wait;
    for (auto it = enemies.begin(); it != enemies.end();) {
        wp::GameObject* enemy = it->get();
        if (enemy != nullptr && enemy->active_in_hierarchy()) {
            ++it;
            continue;
        }
        if (enemy != nullptr) wp::Engine::current().destroy(enemy);
        --enemiesRemaining;
        it = enemies.erase(it);
    }
    ShowStatus();
    if (!enemies.empty()) {
        start_routine(checkDeath());
        co_return;
    }
    GameplayManger& hud = *GameplayManger::Instance;
    if (currentWave >= static_cast<int>(waves.size())) {
        wp::log("level win pannel active");
        currentWave = 0;
        enemiesRemaining = 0;
        hud.winpannel->set_active(true);
        hud.objectivetext->set_text("");
        hud.wavestatusimg->set_active(false);
        hud.waveStatus->set_text("");
        co_return;
    }
    const float pause = waves[static_cast<size_t>(currentWave)].waitBeforeNextWave;
    if (pause > 0) co_await wp::wait_seconds(pause);
    wp::log("Wave Deployed");
    deployWave();
}

void WaveManager::ShowStatus() {
    ShowStatus(currentWave, enemiesRemaining);
}

void WaveManager::ShowStatus(int wave_number, int remaining) {
    GameplayManger::Instance->waveStatus->set_text(
        "Wave Number: " + std::to_string(wave_number) + "\n" +
        "Enemies Remaining: " + std::to_string(remaining));
}

glm::vec3 WaveManager::PlayerPosition() const {
    return PlayerManager::Instance->CurrentPlayer->transform().position();
}
