// Cut scenes: the unskippable first showing, the skip button of later ones, what starts
// the waves (a skip or the end of the flight, never EndCutScene alone), and the component
// that hides a cut scene.
#include <string>

#include <gtest/gtest.h>

#include "missions/CutScenecotroller.h"
#include "missions/cutsecenemanager.h"
#include "platform/actors/camera_path.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/scene.h"
#include "platform/store/debug_log.h"
#include "platform/store/prefs.h"
#include "platform/ui/button_widget.h"
#include "support/Frame.h"

namespace {

class CutScene : public ::testing::Test {
protected:
    void SetUp() override { wp::Prefs::clear_memory(); }
    void TearDown() override { wp::Prefs::clear_memory(); }

    // Level 2's play scene with a flight of `seconds` over the level.
    void Open(float seconds = 6.0f) {
        engine.add_scene("GamePlay", [this, seconds](wp::Scene& s) {
            waves = s.create_object("WaveManager");
            waves->set_active(false);
            scene = s.create_object("CutScene");
            scene->set_active(false);
            path = scene->add_component<wp::CameraPath>();
            path->keys = {{0, {0, 30, -60}, {0, 0, 0}}, {seconds, {40, 20, 0}, {0, 0, 0}}};
            skip = s.create_object("SkipButton")->add_component<wp::ButtonWidget>();
            skip->game_object()->set_active(false);
            controller = s.create_object("CutSceneController")
                             ->add_component_with<CutScenecotroller>([this](CutScenecotroller& c) {
                                 c.cutscene = scene;
                                 c.waveManager = waves;
                                 c.LevelNo = 2;
                                 c.skipbtn = skip;
                             });
            skip->add_listener([this] { controller->Skip(); });
        });
        engine.load_scene("GamePlay");
        engine.run_frame(kFrame);
    }
    void Run(double seconds) { engine.run_for(seconds, kFrame); }
    bool SkipShown() { return skip->game_object()->active_self(); }

    wp::LogCapture log;
    wp::Engine engine;
    wp::GameObject *waves = nullptr, *scene = nullptr;
    wp::CameraPath* path = nullptr;
    wp::ButtonWidget* skip = nullptr;
    CutScenecotroller* controller = nullptr;
};

TEST_F(CutScene, TheFirstPlayIsRememberedAtOnceAndOffersNoSkip) {
    Open();
    EXPECT_TRUE(log.contains("cutscene1"));
    EXPECT_EQ(wp::Prefs::get_int("CutScene2"), 1);
    EXPECT_TRUE(scene->active_self());
    EXPECT_EQ(wp::CameraPath::find(), path);
    Run(5.5);
    EXPECT_FALSE(SkipShown());
    EXPECT_FALSE(waves->active_self());
}

TEST_F(CutScene, ALaterPlayOffersTheSkipAfterThreeSecondsAndTheSkipStartsTheWaves) {
    wp::Prefs::set_int("CutScene2", 1);
    Open();
    EXPECT_TRUE(log.contains("cutscene2"));
    EXPECT_TRUE(scene->active_self());
    Run(2.9);
    EXPECT_FALSE(SkipShown());
    Run(0.2);
    ASSERT_TRUE(SkipShown());
    ASSERT_TRUE(skip->click());
    EXPECT_EQ(log.count("skip button"), 2);
    EXPECT_FALSE(scene->active_self());
    EXPECT_FALSE(SkipShown());
    EXPECT_TRUE(waves->active_self());
    EXPECT_EQ(wp::CameraPath::find(), nullptr);  // the follow camera has the view back
    // The flight was cut short: its end never comes.
    Run(5);
    EXPECT_FALSE(log.contains("end scene"));
}

// Only 0 and 1 are ever stored; any other value must not leave the level without waves.
TEST_F(CutScene, AStoredValueOtherThanZeroOrOneStartsTheWavesWithoutACutScene) {
    wp::Prefs::set_int("CutScene2", 2);
    Open();
    EXPECT_FALSE(scene->active_self());
    EXPECT_TRUE(waves->active_self());
    EXPECT_TRUE(log.contains("CutScene key CutScene2 holds 2; no cut scene, the waves start"));
    EXPECT_EQ(wp::Prefs::get_int("CutScene2"), 2);
}

TEST_F(CutScene, EndCutSceneLeavesTheWavesAsTheyWere) {
    Open();
    for (const bool waves_on : {false, true}) {
        SCOPED_TRACE(waves_on);
        waves->set_active(waves_on);
        controller->EndCutScene();
        EXPECT_TRUE(log.contains("end scene"));
        EXPECT_FALSE(scene->active_self());
        EXPECT_EQ(waves->active_self(), waves_on);
        engine.load_scene("GamePlay");
        engine.run_frame(kFrame);
    }
}

struct EndCase {
    const char* name;
    int stored;  // "CutScene2" before the play
    float flight;  // [Units: s]
};

class CutSceneEnd : public CutScene, public ::testing::WithParamInterface<EndCase> {};

// The flight playing to its end starts the waves, on a first play (no skip) and on a later
// one whose flight ends before its skip button was due (which then never shows).
TEST_P(CutSceneEnd, TheEndOfTheFlightStartsTheWaves) {
    if (GetParam().stored != 0) wp::Prefs::set_int("CutScene2", GetParam().stored);
    Open(GetParam().flight);
    Run(GetParam().flight - 0.1);
    EXPECT_FALSE(waves->active_self());
    Run(0.2);
    EXPECT_EQ(log.count("end scene"), 1);
    EXPECT_FALSE(scene->active_self());
    EXPECT_TRUE(waves->active_self());
    Run(4);
    EXPECT_FALSE(SkipShown());
    EXPECT_EQ(log.count("end scene"), 1);
}

INSTANTIATE_TEST_SUITE_P(CutScene, CutSceneEnd,
                         ::testing::Values(EndCase{"FirstPlay", 0, 6.0f},
                                           EndCase{"LaterPlayShortFlight", 1, 2.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CutScene, AnyOtherStoredValuePlaysNothing) {
    wp::Prefs::set_int("CutScene2", 7);
    Open();
    Run(4);
    EXPECT_FALSE(scene->active_self());
    EXPECT_FALSE(SkipShown());
    EXPECT_FALSE(log.contains("cutscene1") || log.contains("cutscene2"));
    EXPECT_EQ(wp::Prefs::get_int("CutScene2"), 7);
}

TEST(CutSceneManager, HidesItsCutSceneEachTimeItIsEnabled) {
    wp::LogCapture log;
    wp::Engine engine;
    engine.add_scene("GamePlay", [](wp::Scene&) {});
    engine.load_scene("GamePlay");
    engine.run_frame(kFrame);
    wp::GameObject* shown = engine.create_object("CutScene");
    wp::GameObject* holder = engine.create_object("Hider");
    holder->set_active(false);
    holder->add_component<cutsecenemanager>()->cutscene = shown;
    holder->set_active(true);
    EXPECT_FALSE(shown->active_self());
    shown->set_active(true);
    holder->set_active(false);
    holder->set_active(true);
    EXPECT_FALSE(shown->active_self());
    EXPECT_EQ(log.count("cutscne off"), 2);
}

}  // namespace
