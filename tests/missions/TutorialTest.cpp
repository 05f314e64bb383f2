// The first-play tutorial on the real HUD: what it holds back until it is completed, the
// steps one press at a time, the end (into play or to the main menu), later plays, the
// highlight moves and the trigger that advances it.
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include "ads/MaxAdManager.h"
#include "gameplay/GameplayManger.h"
#include "gameplay/PlayerManager.h"
#include "missions/AnimalManager.h"
#include "missions/CheckPlayer.h"
#include "missions/Tutorial.h"
#include "platform/actors/character_controller.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/scene.h"
#include "platform/physics/collider.h"
#include "platform/store/debug_log.h"
#include "platform/store/persistent_data.h"
#include "platform/store/prefs.h"
#include "platform/ui/button_widget.h"
#include "platform/ui/scene_loader.h"
#include "platform/ui/text_widget.h"
#include "platform/ui/ui_layout.h"
#include "scenes/GamePlayParts.h"
#include "scenes/GameScenes.h"
#include "support/FaultLines.h"
#include "support/Frame.h"
#include "support/TempFolder.h"

namespace {

wp::ButtonWidget* AddButton(wp::Scene& s, const char* name, wp::GameObject* parent) {
    return s.create_object(name, parent)->add_component<wp::ButtonWidget>();
}

// A play scene as the builder makes it for a first play: the HUD with the gameplay manager
// and the zombie manager disabled on the game controller, the play objects off, and the
// tutorial's panel with three steps: a HUD button, a world marker (with no button of its
// own) and another HUD button.
class TutorialScene : public ::testing::Test {
protected:
    // The ads' paid impressions are journalled in the data folder.
    void SetUp() override {
        wp::Prefs::clear_memory();
        wp::set_persistent_data_path(folder.path());
    }
    void TearDown() override {
        wp::Prefs::clear_memory();
        wp::set_persistent_data_path({});
    }
    TempFolder folder;

    void Open(bool debug_mode = false) {
        engine.add_scene("MainMenu", [](wp::Scene& s) { s.create_object("MenuCanvas"); });
        engine.add_scene("GamePlay", [this, debug_mode](wp::Scene& s) { Build(s, debug_mode); });
        engine.load_scene("GamePlay");
        engine.run_frame(kFrame);
    }

    void Build(wp::Scene& s, bool debug_mode) {
        GameScenes::CreateStartUpSurvivors(s);
        s.create_object("Loader")->add_component<wp::SceneLoader>()->scenes = {"MainMenu",
                                                                               "GamePlay"};
        s.create_object("MainCamera")->add_component<wp::FollowCamera>();
        controller = s.create_object("GameController");
        manager = controller->add_component<GameplayManger>();
        manager->set_enabled(false);
        zombies = controller->add_component<AnimalManager>();
        zombies->SpawnZombieStarttime = 1e6f;
        zombies->set_enabled(false);
        GamePlayParts::BuildHud(s, *manager);
        s.create_object("Players")->add_component_with<PlayerManager>([&s](PlayerManager& p) {
            p.PlayerPrefab.push_back(
                {"Wolf", [](wp::GameObject& o) { o.add_component<wp::CharacterController>(); }});
            p.P_SpawnPoints.push_back({});
            p.sprintimage = s.find_object("SprintIcon")->get_component<wp::ImageWidget>();
            p.jumpimage = s.find_object("JumpIcon")->get_component<wp::ImageWidget>();
            p.sprintsprite = {"a", "b"};
            p.jumpsprite = {"a", "b"};
        });
        pause = s.find_object("PauseButton");
        pause->set_active(false);
        minimap = s.find_object("Minimap");
        minimap->set_active(false);
        mission = s.create_object("GameLevelCallManager");
        mission->set_active(false);
        marker = s.create_object("WaterMarker");
        marker->transform().set_position({12, 0, 30});

        wp::GameObject* root = s.create_object("Tutorial");
        wp::GameObject* panel = s.create_object("TutorialPanel", root);
        dialogue = s.create_object("DialoguePanel", panel);
        text = s.create_object("DialogueText", dialogue)->add_component<wp::TextWidget>();
        ring = s.create_object("FadeRing", panel)->add_component_with<wp::UiLayout>([](auto& l) {
            l.anchor = {0.5f, 0.5f};
            l.radial = true;
        });
        next = AddButton(s, "NextButton", panel);
        done = AddButton(s, "CompleteButton", panel);
        // The steps' own buttons are tutorial buttons too, as the designer wires them.
        std::vector<wp::Handle<wp::ButtonWidget>> buttons = {next};
        auto step_button = [&](const char* name) {
            wp::ButtonWidget* b = AddButton(s, name, panel);
            b->game_object()->set_active(false);
            buttons.emplace_back(b);
            return b->game_object();
        };
        tutorial = root->add_component_with<Tutorial>([&](Tutorial& t) {
            t.DebugMode = debug_mode;
            t.MainPanel = dialogue;
            t.DialougeText = text;
            t.fadeImage = ring->game_object();
            t.pausebtn = pause;
            t.completeTutorialButton = done;
            t.tutorialPanel = panel;
            t.gameController = controller;
            t.gamelevelCallManager = mission;
            t.minimap = minimap;
            t.Steps.resize(3);
            t.Steps[0] = {"Jump over rocks",
                          s.find_object("JumpButton"),
                          {},
                          step_button("Next0"),
                          {},
                          {},
                          false};
            t.Steps[1] = {"Find the water", marker, {}, nullptr, {}, {}, false};
            t.Steps[2] = {
                "Sprint away", s.find_object("SprintButton"), {}, step_button("Next2"), {}, {},
                false};
            t.tutorialButtons = buttons;
            t.init.add(this, [this] { ++inits; });
        });
        for (const Tutorial::Step& step : tutorial->Steps) step.Object->set_active(false);
        dialogue->set_active(false);
        ring->game_object()->set_active(false);
    }

    void Run(double seconds) { engine.run_for(seconds, kFrame); }
    // Error lines other than the player manager's report of the character kind.
    int Errors() const { return testing_support::FaultLines(log) - log.count("wolf"); }
    // Presses the shared next button and waits out the press delay.
    void Press() {
        ASSERT_TRUE(next->click());
        Run(0.25);
    }
    bool PlayIsOn() {
        return manager->is_running() && zombies->is_running() && pause->active_self() &&
               minimap->active_self() && mission->active_self();
    }
    bool PlayIsOff() {
        return !manager->enabled() && !zombies->enabled() && !pause->active_self() &&
               !minimap->active_self() && !mission->active_self();
    }
    bool Shown(int step) {
        const Tutorial::Step& s = tutorial->Steps[static_cast<size_t>(step)];
        return s.Object->active_self() &&
               (!s.pressToGoToNextStepButton || s.pressToGoToNextStepButton->active_self());
    }
    bool Hidden(int step) {
        const Tutorial::Step& s = tutorial->Steps[static_cast<size_t>(step)];
        return !s.Object->active_self() &&
               (!s.pressToGoToNextStepButton || !s.pressToGoToNextStepButton->active_self());
    }

    wp::LogCapture log;
    wp::Engine engine;
    Tutorial* tutorial = nullptr;
    GameplayManger* manager = nullptr;
    AnimalManager* zombies = nullptr;
    wp::GameObject *controller = nullptr, *pause = nullptr, *minimap = nullptr, *mission = nullptr,
                   *marker = nullptr, *dialogue = nullptr;
    wp::TextWidget* text = nullptr;
    wp::UiLayout* ring = nullptr;
    wp::ButtonWidget *next = nullptr, *done = nullptr;
    int inits = 0;
};

TEST_F(TutorialScene, AFirstPlayHoldsPlayBackUntilTheTutorialIsCompleted) {
    Open();
    EXPECT_TRUE(PlayIsOff());
    EXPECT_FALSE(dialogue->active_self());
    Run(0.1);
    EXPECT_TRUE(dialogue->active_self());
    EXPECT_TRUE(ring->game_object()->active_self());
    EXPECT_EQ(text->text(), "Jump over rocks");
    EXPECT_EQ(inits, 1);
    Press();
    Press();
    Run(60);
    EXPECT_TRUE(PlayIsOff());
    EXPECT_FALSE(log.contains("gamplay manager"));

    ASSERT_TRUE(done->click());
    EXPECT_TRUE(log.contains("tutriol end"));
    EXPECT_EQ(wp::Prefs::get_int("Tutorial"), 1);
    EXPECT_TRUE(PlayIsOn());
    EXPECT_TRUE(log.contains("gamplay manager"));
    for (int k = 0; k < 3; ++k)
        EXPECT_TRUE(tutorial->Steps[static_cast<size_t>(k)].Object->active_self());
    EXPECT_FALSE(tutorial->game_object()->active_self());
    EXPECT_FALSE(tutorial->game_object()->find_child("TutorialPanel")->active_self());

    // Completed: a further press (from the tutorial trigger, say) changes nothing.
    log.clear();
    tutorial->ContinueButtonF(0.2f);
    Run(1);
    EXPECT_EQ(tutorial->StepIndex, 2);
    EXPECT_FALSE(log.contains("StepIndex is 2"));
    EXPECT_EQ(Errors(), 0);
}

TEST_F(TutorialScene, EachPressShowsTheNextStepAloneAfterAFifthOfASecond) {
    Open();
    Run(0.1);
    int actions = 0;
    tutorial->Steps[1].On_Setp.add(this, [&actions] { ++actions; });

    ASSERT_TRUE(next->click());
    Run(0.15);
    EXPECT_TRUE(Hidden(0));  // not yet
    Run(0.1);
    EXPECT_TRUE(log.contains("StepIndex is 0"));
    EXPECT_TRUE(Shown(0));
    EXPECT_TRUE(Hidden(1) && Hidden(2));
    EXPECT_EQ(tutorial->StepIndex, 1);

    // The step's own button, shown with it, advances too.
    ASSERT_TRUE(
        tutorial->Steps[0].pressToGoToNextStepButton->get_component<wp::ButtonWidget>()->click());
    Run(0.25);
    EXPECT_EQ(text->text(), "Find the water");
    EXPECT_TRUE(Shown(1));
    EXPECT_TRUE(Hidden(0) && Hidden(2));
    EXPECT_EQ(actions, 1);

    // The step without a button of its own is current: the shared button carries on.
    Press();
    EXPECT_TRUE(Shown(2));
    EXPECT_TRUE(Hidden(0) && Hidden(1));
    EXPECT_EQ(text->text(), "Sprint away");
    EXPECT_EQ(log.count("StepIndex is 2"), 1);
    EXPECT_EQ(Errors(), 0);
}

TEST_F(TutorialScene, APressAfterTheLastStepCompletesTheTutorial) {
    Open();
    Run(0.1);
    for (int i = 0; i < 3; ++i) Press();
    EXPECT_TRUE(PlayIsOff());
    Press();
    EXPECT_TRUE(log.contains("tutriol end"));
    EXPECT_EQ(wp::Prefs::get_int("Tutorial"), 1);
    EXPECT_TRUE(PlayIsOn());
    EXPECT_EQ(Errors(), 0);
}

TEST_F(TutorialScene, ALaterPlaySwitchesPlayOnFromTheFirstFrameAndShowsNothing) {
    wp::Prefs::set_int("Tutorial", 1);
    Open();
    EXPECT_TRUE(log.contains_error("Tutroials inactive"));
    EXPECT_TRUE(PlayIsOn());
    EXPECT_FALSE(tutorial->game_object()->active_self());
    Run(2);
    EXPECT_FALSE(dialogue->active_self());
    EXPECT_EQ(inits, 0);
    EXPECT_FALSE(log.contains("tutriol end"));
}

TEST_F(TutorialScene, TheRemoteSettingSendsTheEndOfTheTutorialToTheMainMenu) {
    Open();
    MaxAdManager::Instance->tutrioltomainmenu = true;
    Run(0.1);
    ASSERT_TRUE(done->click());
    EXPECT_EQ(wp::Prefs::get_int("Tutorial"), 1);
    EXPECT_TRUE(PlayIsOff());
    engine.run_frame(kFrame);
    EXPECT_EQ(engine.active_scene()->name(), "MainMenu");
}

TEST_F(TutorialScene, DebugModeShowsNothingAndSwitchesNothingOn) {
    Open(/*debug_mode=*/true);
    Run(2);
    tutorial->ContinueButtonF(0.2f);  // the tutorial trigger
    Run(1);
    EXPECT_FALSE(log.contains("StepIndex is 0"));
    EXPECT_TRUE(Hidden(0));
    EXPECT_FALSE(dialogue->active_self());
    EXPECT_FALSE(ring->game_object()->active_self());
    EXPECT_TRUE(PlayIsOff());
    EXPECT_TRUE(tutorial->game_object()->active_self());
    EXPECT_EQ(Errors(), 0);
}

TEST_F(TutorialScene, TheHighlightGlidesOntoAHudButtonOrToTheLookAroundPoint) {
    Open();
    for (Tutorial::Step& step : tutorial->Steps)
        step.On_Setp.add(tutorial, &Tutorial::ActionOnCurrentStep);
    Run(0.1);
    // The jump button sits at anchor (1, 1), offset (-100, -260): (1180, 460) on screen.
    const glm::vec2 jump(1180.0f - 640.0f, 460.0f - 360.0f);
    ASSERT_TRUE(next->click());
    Run(0.2 + 0.25);
    EXPECT_TRUE(log.contains("action on current step"));
    const glm::vec2 halfway = ring->offset;
    EXPECT_GT(glm::length(halfway), 1.0f);  // moving, not snapped
    EXPECT_GT(glm::length(halfway - jump), 1.0f);
    Run(0.3);
    EXPECT_LT(glm::length(ring->offset - jump), 1e-3f);

    // A world marker: the ring goes to the look-around point, the marker shows.
    Press();
    Run(0.5);
    EXPECT_LT(glm::length(ring->offset - (Tutorial::kLookAroundPoint - glm::vec2(640, 360))),
              1e-3f);
    EXPECT_TRUE(marker->active_self());
}

// The volume ends the step that waits for it, on the character only, and no other: walking
// in and out of it never runs through the tutorial.
TEST_F(TutorialScene, TheTutorialTriggerEndsOnlyTheStepThatWaitsForIt) {
    Open();
    Run(0.1);
    tutorial->Steps[1].waitsForTrigger = true;
    wp::GameObject* volume = engine.create_object("TutorialTrigger");
    volume->add_component_with<wp::Collider>([](wp::Collider& c) {
        wp::Collider::make_box(c, {4, 4, 4}, {}, true);
    });
    volume->add_component<CheckPlayer>();
    auto visitor = [&](const char* tag) {
        wp::GameObject* o = engine.create_object(tag);
        o->set_tag(tag);
        o->transform().set_position({20, 0, 0});
        o->add_component_with<wp::Collider>(
            [](wp::Collider& c) { wp::Collider::make_sphere(c, 0.5f); });
        return o;
    };
    wp::GameObject* deer = visitor("Prey");
    wp::GameObject* wolf = visitor("Animal");
    auto visit = [&](wp::GameObject* who) {
        who->transform().set_position({0, 0, 0});
        Run(0.5);
        who->transform().set_position({20, 0, 0});
        Run(0.1);
    };

    visit(wolf);  // before any step
    EXPECT_EQ(tutorial->StepIndex, 0);
    Press();
    visit(wolf);  // step 0 waits for its button
    EXPECT_EQ(tutorial->StepIndex, 1);
    Press();
    visit(deer);
    EXPECT_EQ(tutorial->StepIndex, 2);
    visit(wolf);
    EXPECT_EQ(tutorial->StepIndex, 3);
    EXPECT_TRUE(Shown(2));
    for (int i = 0; i < 7; ++i) visit(wolf);
    EXPECT_EQ(tutorial->StepIndex, 3);
    EXPECT_FALSE(log.contains("tutriol end"));
}

// A step that waits for a HUD button ends on that button's press while it is current, and
// on its condition; presses of other steps' buttons, or two presses at once, move one step.
TEST_F(TutorialScene, AStepEndsOnItsOwnActionOnlyAndOnceAPress) {
    Open();
    // Wired as the tutorial's panel shows, a tenth of a second in.
    wp::ButtonWidget* bite = engine.create_object("BiteButton")->add_component<wp::ButtonWidget>();
    tutorial->Steps[0].actionButton = bite;
    bool crossed = false;
    tutorial->Steps[1].actionDone = [&crossed] { return crossed; };
    Run(0.1);
    ASSERT_TRUE(bite->click());  // no step is current yet
    Run(0.25);
    EXPECT_EQ(tutorial->StepIndex, 0);
    Press();
    ASSERT_TRUE(next->click());
    ASSERT_TRUE(next->click());
    Run(0.25);
    EXPECT_EQ(tutorial->StepIndex, 2);  // two presses within the wait: one step
    ASSERT_TRUE(bite->click());  // step 0's action, during step 1
    Run(0.25);
    EXPECT_EQ(tutorial->StepIndex, 2);
    crossed = true;
    Run(0.25);
    EXPECT_EQ(tutorial->StepIndex, 3);
    EXPECT_EQ(log.count("StepIndex is 2"), 1);
}

}  // namespace
