// The start-up components: the 12 s hand-over, numbered level loads, the loading-screen
// text and the dialog sounds.
#include <gtest/gtest.h>

#include "core/GeneralAudioManager.h"
#include "core/LevelController.h"
#include "core/LoadingText.h"
#include "core/MaxStarter.h"
#include "platform/engine/engine.h"
#include "platform/store/debug_log.h"
#include "platform/ui/scene_loader.h"
#include "platform/ui/text_widget.h"
#include "support/FaultLines.h"
#include "support/Frame.h"

namespace {

// Each test registers scenes with builder lambdas, loads one, steps the engine by hand and then
// checks the active scene, a widget's text, an audio source or the captured log. Builders hand
// component pointers back through captured locals, so a scene has to be loaded and a frame run
// before those pointers are used. The engine and the log are new for each test, while
// GeneralAudioManager::Instance is static and is read without going through the fixture.
class StartUpFlow : public ::testing::Test {
protected:
    wp::Engine engine;
    // Declared after the engine, so it is constructed after it and destroyed before it.
    wp::LogCapture log;
};

TEST_F(StartUpFlow, MaxStarterAsksTheLoaderAfterTwelveSecondsOfGameTime) {
    engine.add_scene("Boot", [](wp::Scene& s) {
        wp::GameObject* o = s.create_object("Boot");
        o->add_component_with<MaxStarter>([](MaxStarter& m) { m.nextSceneName = "Next"; });
        o->add_component_with<wp::SceneLoader>([](wp::SceneLoader& l) { l.scenes = {"Next"}; });
    });
    engine.add_scene("Next", [](wp::Scene& s) { s.create_object("NextRoot"); });
    engine.load_scene("Boot");

    // 11.9 s leaves 0.1 s of the wait, enough room for the half-speed step that follows.
    engine.run_for(11.9, kFrame);
    EXPECT_EQ(engine.active_scene()->name(), "Boot");
    // Time scale halves the pace: the wait is in game time.
    engine.set_time_scale(0.5f);
    // At scale 0.5 this adds 0.025 s of game time, about 11.925 s in total and still short of 12.
    engine.run_for(0.05, kFrame);
    EXPECT_EQ(engine.active_scene()->name(), "Boot");
    engine.set_time_scale(1);
    // Back at full pace, 0.2 s brings the total to about 12.125 s, past the hand-over.
    engine.run_for(0.2, kFrame);
    EXPECT_EQ(engine.active_scene()->name(), "Next");
}

TEST_F(StartUpFlow, MaxStarterDefaultNamesTheAdTestBench) {
    EXPECT_EQ(MaxStarter().nextSceneName, "AdsTesting");
}

TEST_F(StartUpFlow, SceneWithoutLoaderLoadsNothingAndSaysSo) {
    engine.add_scene("Boot", [](wp::Scene& s) {
        s.create_object("Boot")->add_component_with<MaxStarter>(
            [](MaxStarter& m) { m.nextSceneName = "Next"; });
    });
    // Next is registered, so the missing loader is what keeps Boot open.
    engine.add_scene("Next", [](wp::Scene&) {});
    engine.load_scene("Boot");
    engine.run_for(12.5, kFrame);
    EXPECT_EQ(engine.active_scene()->name(), "Boot");
    EXPECT_TRUE(log.contains("no scene loader in the open scene: 'Next' is not loaded"));
}

TEST_F(StartUpFlow, LevelControllerLoadsLevelScenesByNumber) {
    LevelController* controller = nullptr;
    // The builder writes to controller by reference, so loading Menu again replaces the pointer to
    // the earlier scene's component.
    engine.add_scene("Menu", [&](wp::Scene& s) {
        controller = s.create_object("Levels")->add_component<LevelController>();
    });
    engine.add_scene("Level0", [](wp::Scene&) {});
    engine.add_scene("Level12", [](wp::Scene&) {});
    engine.load_scene("Menu");
    engine.run_frame(kFrame);

    controller->LoadLevel(12);
    engine.run_frame(kFrame);
    EXPECT_EQ(engine.active_scene()->name(), "Level12");

    engine.load_scene("Menu");
    engine.run_frame(kFrame);
    // Zero is a valid level number, and the name carries no padding: 0 gives "Level0", 12 gives
    // "Level12".
    controller->LoadLevel(0);
    engine.run_frame(kFrame);
    EXPECT_EQ(engine.active_scene()->name(), "Level0");

    // A number without a scene: an error line, the scene stays.
    engine.load_scene("Menu");
    engine.run_frame(kFrame);
    // No "Level7" scene is registered, so the request fails by name and Menu stays active.
    controller->LoadLevel(7);
    engine.run_frame(kFrame);
    EXPECT_EQ(engine.active_scene()->name(), "Menu");
    EXPECT_TRUE(log.has_error_containing("'Level7'"));
}

TEST_F(StartUpFlow, LoadingTextShowsEachStringForThreeSecondsAndKeepsTheLast) {
    wp::TextWidget* text = nullptr;
    engine.add_scene("Loading", [&](wp::Scene& s) {
        wp::GameObject* o = s.create_object("Label");
        text = o->add_component<wp::TextWidget>();
        o->add_component_with<LoadingText>([&](LoadingText& l) {
            l.text = text;
            l.loadingStrings = {"A", "B", "C"};
        });
    });
    engine.load_scene("Loading");
    engine.run_frame(kFrame);
    EXPECT_EQ(text->text(), "A");
    // One frame plus 2.9 s is still inside the first string's 3 s.
    engine.run_for(2.9, kFrame);
    EXPECT_EQ(text->text(), "A");
    engine.run_for(0.2, kFrame);
    EXPECT_EQ(text->text(), "B");
    // About 6.1 s in total, just past the second change at 6 s.
    engine.run_for(3.0, kFrame);
    EXPECT_EQ(text->text(), "C");
    // Far longer than another 3 s turn, so an index that ran past the last string would show up
    // here.
    engine.run_for(10, kFrame);
    EXPECT_EQ(text->text(), "C");
    EXPECT_EQ(testing_support::FaultLines(log), 0);
}

TEST_F(StartUpFlow, LoadingTextWithoutStringsReportsInsteadOfCrashing) {
    engine.add_scene("Loading", [](wp::Scene& s) {
        wp::GameObject* o = s.create_object("Label");
        auto* text = o->add_component<wp::TextWidget>();
        o->add_component_with<LoadingText>([&](LoadingText& l) {
            l.text = text;
            // Clearing makes the list empty whatever strings the component starts out with.
            l.loadingStrings.clear();
        });
    });
    engine.load_scene("Loading");
    engine.run_for(4, kFrame);
    EXPECT_TRUE(log.has_error_containing("no loading strings"));
}

TEST_F(StartUpFlow, FirstAudioManagerWinsAndABusySourcePlaysNothingNew) {
    GeneralAudioManager* first = nullptr;
    GeneralAudioManager* second = nullptr;
    wp::AudioSource* source = nullptr;
    engine.add_scene("Menu", [&](wp::Scene& s) {
        wp::GameObject* o = s.create_object("Audio");
        source = o->add_component<wp::AudioSource>();
        // Both managers get the same source and clips, so creation order is what sets them apart.
        auto setup = [&](GeneralAudioManager& m) {
            m.audioSource = source;
            m.dialogOpeningAudio = {"open", 0.5};
            m.dialogClosingAudio = {"close", 0.5};
        };
        first = o->add_component_with<GeneralAudioManager>(setup);
        second = s.create_object("Audio2")->add_component_with<GeneralAudioManager>(setup);
    });
    engine.load_scene("Menu");
    engine.run_frame(kFrame);
    EXPECT_EQ(GeneralAudioManager::Instance.get(), first);
    EXPECT_NE(GeneralAudioManager::Instance.get(), second);

    GeneralAudioManager::Instance->PlayDialogOpeningAudio();
    EXPECT_EQ(source->current_clip().name, "open");
    GeneralAudioManager::Instance->PlayDialogClosingAudio();  // still playing "open"
    EXPECT_EQ(source->current_clip().name, "open");
    // The count stays at 1 because the closing request was dropped while the source was busy.
    EXPECT_EQ(source->plays_started(), 1);

    // 0.6 s outlasts the 0.5 given for the opening clip, which frees the source.
    engine.run_for(0.6, kFrame);
    GeneralAudioManager::Instance->PlayDialogClosingAudio();
    EXPECT_EQ(source->current_clip().name, "close");
    EXPECT_EQ(source->plays_started(), 2);
}

TEST_F(StartUpFlow, NextScenesAudioManagerTakesOver) {
    auto build = [](wp::Scene& s) {
        wp::GameObject* o = s.create_object("Audio");
        auto* source = o->add_component<wp::AudioSource>();
        o->add_component_with<GeneralAudioManager>(
            [source](GeneralAudioManager& m) { m.audioSource = source; });
    };
    engine.add_scene("A", build);
    engine.add_scene("B", build);
    engine.load_scene("A");
    engine.run_frame(kFrame);
    // Kept only to compare addresses; it must not be dereferenced once scene B has replaced A.
    GeneralAudioManager* in_a = GeneralAudioManager::Instance.get();
    engine.load_scene("B");
    engine.run_frame(kFrame);
    EXPECT_NE(GeneralAudioManager::Instance.get(), in_a);
    // Needed beside the inequality above, which a null Instance would also satisfy.
    EXPECT_TRUE(GeneralAudioManager::Instance.alive());
}

}  // namespace
