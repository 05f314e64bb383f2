// The wave manager: the countdown's timing, the status texts, placement at a spawn point
// and around the player, the check passes, the pause between waves, the win, and the bound
// on deferred placement. A headless engine with a small navigation mesh, the HUD fields the
// manager drives and a player object; enemies are plain objects ("dying" = deactivating).
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "gameplay/DeathEnemey.h"
#include "gameplay/GameplayManger.h"
#include "gameplay/PlayerManager.h"
#include "missions/AIManger.h"
#include "missions/WaveManager.h"
#include "platform/actors/creature_ai.h"
#include "platform/engine/engine.h"
#include "platform/nav/nav_mesh.h"
#include "platform/store/debug_log.h"
#include "platform/ui/text_widget.h"
#include "scenes/GamePlayParts.h"
#include "support/Frame.h"
#include "support/NavGeometry.h"
#include "support/PlayScene.h"

namespace {

const wp::ObjectTemplate kEnemy{"Enemy", [](wp::GameObject&) {}};

std::string Status(int wave, int remaining) {
    return "Wave Number: " + std::to_string(wave) +
           "\nEnemies Remaining: " + std::to_string(remaining);
}

WaveManager::wave NearPlayer(int enemies, float range = 10, float pause = 0) {
    WaveManager::wave w;
    w.enemies.assign(static_cast<size_t>(enemies), kEnemy);
    w.nearPlayer = true;
    w.rangeAroundPlayer = range;
    w.waitBeforeNextWave = pause;
    return w;
}

class Waves : public ::testing::Test {
protected:
    // The HUD and player managers sit on inactive objects: only their fields are used.
    void SetUp() override {
        engine.add_scene("Play", [this](wp::Scene& s) {
            wp::GameObject* managers = s.create_object("Managers");
            managers->set_active(false);
            hud = managers->add_component<GameplayManger>();
            auto* players = managers->add_component<PlayerManager>();
            auto text = [&s](const char* name) {
                return s.create_object(name)->add_component<wp::TextWidget>();
            };
            auto hidden = [&s](const char* name) {
                wp::GameObject* o = s.create_object(name);
                o->set_active(false);
                return o;
            };
            hud->message = text("WaveMessage");
            hud->waveStatus = text("WaveStatus");
            hud->objectivetext = text("Objective");
            hud->objectivetext->set_text("Eat your kills to win back health");
            hud->wavemessageimg = hidden("WaveMessageBackground");
            hud->wavestatusimg = hidden("WaveStatusBackground");
            hud->winpannel = hidden("WinPanel");
            player = s.create_object("Player");
            players->CurrentPlayer = player;
            GameplayManger::Instance = hud;
            PlayerManager::Instance = players;
            spot = s.create_object("SpawnPoint");
            spot->transform().set_position({12, 0, -7});
            spot->transform().set_rotation(glm::quat(0.7071f, 0, 0.7071f, 0));
            holder = hidden("WaveManager");
            waves = holder->add_component<WaveManager>();
        });
        engine.load_scene("Play");
        engine.run_frame(kFrame);
        Mesh(NavGeometry().square(-40, -40, 40, 40));
    }

    void Mesh(const NavGeometry& g) {
        ASSERT_TRUE(wp::NavMesh::current().build(g.vertices, g.indices));
    }
    // Enables the manager with these waves; returns the game time it happened at.
    double Start(std::vector<WaveManager::wave> list) {
        waves->waves = std::move(list);
        holder->set_active(true);
        return now();
    }
    double now() const { return engine.game_time(); }
    void RunTo(double t) {
        while (now() < t) engine.run_frame(kFrame);
    }
    // Runs frames until `done` holds (at most `limit` s); returns the time it first held.
    double RunUntil(const std::function<bool()>& done, double limit = 30) {
        const double end = now() + limit;
        while (!done() && now() < end) engine.run_frame(kFrame);
        EXPECT_TRUE(done()) << "still not so after " << limit << " s";
        return now();
    }
    double AllPlaced(int n) {
        return RunUntil([this, n] { return waves->enemiesRemaining == n; });
    }
    std::string Message() const { return hud->message->text(); }
    std::string StatusText() const { return hud->waveStatus->text(); }
    int EnemyObjects() const {
        int n = 0;
        for (const auto& root : engine.active_scene()->roots())
            if (root->name() == "Enemy") ++n;
        return n;
    }
    void Kill(size_t i) { waves->enemies.at(i)->set_active(false); }

    wp::Engine engine{11};
    wp::LogCapture log;
    GameplayManger* hud = nullptr;
    wp::GameObject* player = nullptr;
    wp::GameObject* spot = nullptr;
    wp::GameObject* holder = nullptr;
    WaveManager* waves = nullptr;
};

// The countdown: typed over 1, 2 and 2 s, each over the one before; 0 and 0 at deploy, the
// real count a second after the last placement, one fewer at the pass after a death.
TEST_F(Waves, OneWaveOfThreeAroundThePlayer) {
    const double t0 = Start({NearPlayer(3)});
    EXPECT_EQ(WaveManager::instance.get(), waves);
    EXPECT_TRUE(hud->message->game_object()->active_self());
    const struct {
        double at;
        const char* done;
    } countdown[] = {
        {1, "Wave Incoming in 3"}, {3, "Wave Incoming in 2"}, {5, "Wave Incoming in 1"}};
    for (const auto& step : countdown) {
        const double shown = RunUntil([&] { return Message() == step.done; }, 6);
        EXPECT_NEAR(shown - t0, step.at, 0.05) << step.done;
        EXPECT_TRUE(hud->wavemessageimg->active_self());
        EXPECT_EQ(log.count("wave1"), 0);
    }

    RunTo(t0 + 5.1);
    EXPECT_FALSE(hud->message->game_object()->active_self());
    EXPECT_FALSE(hud->wavemessageimg->active_self());
    EXPECT_TRUE(hud->wavestatusimg->active_self());
    EXPECT_EQ(StatusText(), Status(1, 3));  // the wave coming in, whole
    EXPECT_EQ(log.count("wave1"), 3);
    EXPECT_EQ(log.count("wave6"), 3);

    const double placed = AllPlaced(3);
    EXPECT_EQ(waves->currentWave, 1);
    EXPECT_EQ(EnemyObjects(), 3);
    EXPECT_EQ(log.count("wave7") + log.count("wave 9"), 3);  // placed at once or retried
    for (const auto& e : waves->enemies) {
        EXPECT_LE(ground_distance(e->transform().position(), player->transform().position()),
                  10.5f);
        EXPECT_NEAR(e->transform().position().y, 0, 0.5f);  // on the mesh
    }
    RunTo(placed + 0.95);
    EXPECT_EQ(StatusText(), Status(1, 3));
    Kill(1);
    RunTo(placed + 1.05);
    EXPECT_EQ(StatusText(), Status(1, 2));

    wp::Handle<wp::GameObject> first = waves->enemies[0];
    Kill(0);
    RunTo(placed + 2.05);
    EXPECT_EQ(StatusText(), Status(1, 1));
    EXPECT_FALSE(first);  // destroyed once found gone
    EXPECT_EQ(waves->enemies.size(), 1u);
    EXPECT_FALSE(log.contains("level win pannel active"));
}

// customSpawnPoint: at the spawn point with its rotation; without one, around the player.
TEST_F(Waves, ACustomSpawnPointPlacesAtThePointOrElseAroundThePlayer) {
    WaveManager::wave at_point;
    at_point.enemies.assign(2, kEnemy);
    at_point.customSpawnPoint = true;
    at_point.spawnPoint = spot;
    WaveManager::wave no_point = at_point;
    no_point.spawnPoint.reset();
    no_point.rangeAroundPlayer = 6;
    player->transform().set_position({-20, 0, 20});

    Start({at_point, no_point});
    AllPlaced(2);
    EXPECT_EQ(log.count("wave2"), 2);
    EXPECT_EQ(log.count("wave3"), 2);
    for (const auto& e : waves->enemies) {
        EXPECT_LT(glm::distance(e->transform().position(), spot->transform().position()), 1e-4f);
        EXPECT_LT(glm::length(e->transform().rotation() - spot->transform().rotation()), 1e-4f);
    }

    for (size_t i = 0; i < 2; ++i) Kill(i);
    RunUntil([this] { return log.contains("Wave Deployed"); });
    AllPlaced(2);
    EXPECT_EQ(log.count("wave4"), 2);
    EXPECT_EQ(log.count("wave3"), 2);
    for (const auto& e : waves->enemies) {
        EXPECT_LE(ground_distance(e->transform().position(), player->transform().position()), 6.5f);
        EXPECT_LT(glm::length(e->transform().rotation() - glm::quat(1, 0, 0, 0)), 1e-4f);
    }
}

// The second wave is larger and waits 4 s: only the first wave's enemy comes first; once
// it is gone, the next pass starts the pause, then the countdown begins.
TEST_F(Waves, TheNextWaveFollowsItsPauseAndOnlyTheDeployedWaveIsPlaced) {
    const double t0 = Start({NearPlayer(1), NearPlayer(3, 10, 4)});
    RunTo(t0 + 5.1);
    AllPlaced(1);
    EXPECT_EQ(EnemyObjects(), 1);
    EXPECT_EQ(log.count("wave1"), 1);
    EXPECT_EQ(waves->currentWave, 1);

    Kill(0);
    const double pass = RunUntil([this] { return waves->enemies.empty(); }, 1.1);
    EXPECT_EQ(StatusText(), Status(1, 0));
    RunTo(pass + 3.95);
    EXPECT_FALSE(log.contains("Wave Deployed"));
    EXPECT_FALSE(hud->message->game_object()->active_self());
    RunTo(pass + 4.05);
    EXPECT_TRUE(log.contains("Wave Deployed"));
    RunTo(pass + 5.1);
    EXPECT_EQ(Message(), "Wave Incoming in 3");

    AllPlaced(3);
    EXPECT_EQ(EnemyObjects(), 3);
    EXPECT_EQ(waves->currentWave, 2);
}

TEST_F(Waves, TwoEnemiesGoneWithinOneSecondGoAtTheNextPass) {
    Start({NearPlayer(3)});
    const double placed = AllPlaced(3);
    RunTo(placed + 1.05);  // just after a pass
    Kill(0);
    Kill(2);
    RunTo(placed + 2.05);
    EXPECT_EQ(StatusText(), Status(1, 1));
    EXPECT_EQ(waves->enemies.size(), 1u);
    EXPECT_EQ(EnemyObjects(), 1);
}

// Such waves are refused by the level file; the manager alone places nothing and waits.
TEST_F(Waves, AWaveWithNeitherModeIsNeverPlacedNorWon) {
    WaveManager::wave neither;
    neither.enemies.assign(2, kEnemy);
    Start({neither});
    RunTo(now() + 30);
    EXPECT_EQ(log.count("wave1"), 2);
    EXPECT_FALSE(log.contains("wave2") || log.contains("wave6"));
    EXPECT_EQ(EnemyObjects(), 0);
    EXPECT_EQ(waves->currentWave, 0);
    EXPECT_EQ(waves->enemiesRemaining, 0);
    EXPECT_FALSE(log.contains("level win pannel active"));
    EXPECT_FALSE(hud->winpannel->active_self());
}

TEST_F(Waves, ClearingTheLastWaveOpensTheWinPanel) {
    Start({NearPlayer(1), NearPlayer(2)});
    AllPlaced(1);
    Kill(0);
    RunUntil([this] { return log.contains("Wave Deployed"); });
    AllPlaced(2);
    EXPECT_EQ(waves->currentWave, 2);
    Kill(0);
    Kill(1);
    RunUntil([this] { return log.contains("level win pannel active"); }, 1.1);
    EXPECT_TRUE(hud->winpannel->active_self());
    EXPECT_EQ(hud->objectivetext->text(), "");
    EXPECT_EQ(StatusText(), "");
    EXPECT_FALSE(hud->wavestatusimg->active_self());
    EXPECT_EQ(waves->currentWave, 0);
    EXPECT_EQ(waves->enemiesRemaining, 0);
    EXPECT_EQ(EnemyObjects(), 0);
    // Nothing runs on: no further pass rewrites the emptied status.
    RunTo(now() + 5);
    EXPECT_EQ(StatusText(), "");
    EXPECT_EQ(log.count("level win pannel active"), 1);
}

// A player off the mesh: random points find nothing, so each enemy is retried 50 times,
// 0.1 s apart, and then placed at the mesh point nearest to the player within the range.
TEST_F(Waves, AnEnemyThatKeepsFailingGoesToTheNearestPointAfterFiftyTries) {
    Mesh(NavGeometry().square(-5, -5, 5, 5));
    player->transform().set_position({60, 0, 0});
    const double t0 = Start({NearPlayer(1, 100)});
    const std::string line =
        "wave enemy 0 could not be placed after 50 tries; placed at the nearest point to the "
        "player";
    RunTo(t0 + 5 + 4.9);  // the countdown, then 49 tries at least 0.1 s apart
    EXPECT_FALSE(log.contains(line));
    EXPECT_EQ(waves->enemiesRemaining, 0);
    const double placed = RunUntil([&] { return log.contains(line); }, 3);
    EXPECT_FALSE(log.contains("wave 9"));
    ASSERT_EQ(waves->enemies.size(), 1u);
    EXPECT_NEAR(waves->enemies[0]->transform().position().x, 5, 1.5f);
    EXPECT_EQ(waves->currentWave, 1);
    RunTo(placed + 1.05);
    EXPECT_EQ(StatusText(), Status(1, 1));

    Kill(0);
    RunUntil([this] { return log.contains("level win pannel active"); }, 1.1);
}

// With no mesh within the range either, the enemy is skipped and counts as gone: the wave
// still ends, and the next wave is counted from scratch.
TEST_F(Waves, AnEnemyWithNowhereToGoIsSkippedAndTheWaveStillEnds) {
    Mesh(NavGeometry().square(-5, -5, 5, 5));
    player->transform().set_position({60, 0, 0});
    Start({NearPlayer(2, 30), NearPlayer(2, 4)});
    RunUntil([this] { return log.contains("Wave Deployed"); }, 20);
    for (const char* line : {"wave enemy 0 could not be placed after 50 tries; skipped",
                             "wave enemy 1 could not be placed after 50 tries; skipped"})
        EXPECT_EQ(log.count(line), 1) << line;
    EXPECT_EQ(EnemyObjects(), 0);
    EXPECT_EQ(waves->currentWave, 1);

    player->transform().set_position({0, 0, 0});
    const double placed = AllPlaced(2);
    EXPECT_EQ(waves->currentWave, 2);
    RunTo(placed + 1.05);
    EXPECT_EQ(StatusText(), Status(2, 2));
    Kill(0);
    Kill(1);
    RunUntil([this] { return log.contains("level win pannel active"); }, 1.1);
}

// Wave enemies of every kind a level can list (a pool kind, the zombie, the boss), made
// from their templates in the play scene: killed, each must go inactive, or its wave, and
// with it the level, would never end. The carcass outlives the destroyed creature.
class WaveEnemies : public PlayScene {};

TEST_F(WaveEnemies, KilledWaveEnemiesOfEveryTemplateEndTheWave) {
    hold_waves_back = false;
    Open();
    // The level's own wave manager, its first wave replaced by one of every kind.
    wp::GameObject* holder = engine().active_scene()->find_object("WaveManager");
    ASSERT_NE(holder, nullptr);
    holder->set_active(false);
    auto* manager = holder->get_component<WaveManager>();
    WaveManager::wave w;
    w.enemies = {GamePlayParts::CreatureTemplate(0), GamePlayParts::CreatureTemplate(6),
                 GamePlayParts::WaveZombieTemplate(), GamePlayParts::BossTemplate()};
    w.nearPlayer = true;
    manager->waves = {w};
    holder->set_active(true);
    Run(5);
    const double end = now() + 10;
    while (manager->enemiesRemaining < 4 && now() < end) Frames(1);
    ASSERT_EQ(manager->enemiesRemaining, 4);
    Frames(2);  // every creature has run its first frame

    controller().damage(50);  // hungry: the carcasses stay to be eaten
    std::vector<wp::Handle<wp::GameObject>> carcasses;
    for (const auto& enemy : manager->enemies) {
        carcasses.emplace_back(enemy->get_component<AIManger>()->Deadbody);
        enemy->get_component<wp::CreatureAI>()->damage(100000, wp::TargetKind::Player, &player(), 0,
                                                       false);
        EXPECT_FALSE(enemy->active_in_hierarchy()) << enemy->name();
    }
    Run(1.1);
    EXPECT_TRUE(log.contains("level win pannel active"));
    EXPECT_TRUE(hud().winpannel->active_self());
    EXPECT_TRUE(manager->enemies.empty());
    for (const auto& carcass : carcasses) {
        ASSERT_TRUE(carcass);
        EXPECT_TRUE(carcass->active_in_hierarchy());
        EXPECT_NE(carcass->get_component<DeathEnemey>()->boxcollider.get(), nullptr);
    }
}

}  // namespace
