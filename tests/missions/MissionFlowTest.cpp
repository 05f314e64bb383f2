// The mission flow: which level root is active for a stored "CurrentLevsls", the quest
// dialog's timeline and buttons, the quest starter, and LevelManager_sk's own level key.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "core/SceneTable.h"
#include "missions/GameLevelCallHandler.h"
#include "missions/GameLevelCallManager.h"
#include "missions/LevelFightManager.h"
#include "missions/LevelManager_sk.h"
#include "missions/LevelStartDialogHandler.h"
#include "missions/QuestStarter.h"
#include "platform/engine/engine.h"
#include "platform/store/debug_log.h"
#include "platform/store/prefs.h"
#include "platform/ui/scene_loader.h"
#include "platform/ui/text_widget.h"
#include "support/FaultLines.h"
#include "support/Frame.h"

namespace {

// Checks which level roots are active and what the quest dialog shows, by storing a level in the
// prefs or starting a quest and then running frames. This base clears the prefs around each test,
// builds numbered roots and reads back their activity as a list of flags. QuestDialog adds a wired
// dialog with a clock that counts from the quest's start, and LevelSwitcher adds LevelManager_sk
// with its roots and win panel. The prefs have to be set before the component's first frame,
// because that is when the stored level is read.
class MissionFlow : public ::testing::Test {
protected:
    void SetUp() override { wp::Prefs::clear_memory(); }
    void TearDown() override { wp::Prefs::clear_memory(); }

    // Roots "Level0".."Level<n-1>"; `inactive` lists the ones the scene starts with off.
    std::vector<wp::Handle<wp::GameObject>> Roots(int n, const std::vector<int>& inactive = {}) {
        std::vector<wp::Handle<wp::GameObject>> roots;
        roots.reserve(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) {
            // The name carries the index, so a log line with the root's name tells which level was
            // picked.
            wp::GameObject* root = engine.create_object("Level" + std::to_string(i));
            for (int off : inactive)
                if (off == i) root->set_active(false);
            roots.emplace_back(root);
        }
        return roots;
    }
    static std::vector<bool> Activity(const std::vector<wp::Handle<wp::GameObject>>& roots) {
        std::vector<bool> active;
        active.reserve(roots.size());
        // Reads the root's own flag, not its parents'. The roots must still exist, since the
        // handle is followed without a test.
        for (const auto& r : roots) active.push_back(r->active_self());
        return active;
    }

    wp::Engine engine;
    wp::LogCapture log;
};

// Level activation ---------------------------------------------------------------------

TEST_F(MissionFlow, OnlyTheStoredLevelsRootIsActiveAndAnIndexWithoutARootIsClamped) {
    struct Case {
        const char* what;
        bool stored;
        int value;
        int selected;
        const char* clamp_line;  // nullptr: none
    };
    // With five roots the highest index is 4, so 5 and INT_MAX both come down to 4 and -3 goes up
    // to 0. The new install stores nothing and reads as 0, which is why its value is 0 here too.
    const Case cases[] = {
        {"new install", false, 0, 0, nullptr},
        {"level 3 of 5", true, 2, 2, nullptr},
        {"last level", true, 4, 4, nullptr},
        {"one past the last (after the last win)", true, 5, 4,
         "CurrentLevsls 5 has no level; playing level index 4"},
        {"huge", true, INT_MAX, 4, "CurrentLevsls 2147483647 has no level; playing level index 4"},
        {"negative", true, -3, 0, "CurrentLevsls -3 has no level; playing level index 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        wp::Prefs::clear_memory();
        if (c.stored) wp::Prefs::set_int("CurrentLevsls", c.value);
        log.clear();
        // Whatever the scene's own activation: roots 1 and 3 start off, the rest on.
        auto roots = Roots(5, {1, 3});
        auto* handler = engine.create_object("LevelHandler")
                            ->add_component_with<GameLevelCallHandler>(
                                [&](GameLevelCallHandler& h) { h.level = roots; });
        engine.run_frame(kFrame);

        EXPECT_EQ(GameLevelCallHandler::instance.get(), handler);
        EXPECT_EQ(handler->selectedLevel, c.selected);
        // The list covers the whole set: the chosen root must be switched on even if it started
        // off, and the others off even if they started on.
        std::vector<bool> expected(5, false);
        expected[static_cast<size_t>(c.selected)] = true;
        EXPECT_EQ(Activity(roots), expected);
        // The log shows the value as stored, before clamping: 5 is written as 5 although level 4
        // is played.
        EXPECT_TRUE(log.contains("CurrentLevsls_ GP" + std::to_string(c.value)));
        EXPECT_TRUE(log.contains("Level" + std::to_string(c.selected)));  // the root, by name
        if (c.clamp_line != nullptr) {
            EXPECT_EQ(log.count(c.clamp_line), 1);
        }
        EXPECT_EQ(testing_support::FaultLines(log), 0);
        // The next case makes objects with the same names, so this one's roots and handler go
        // first and a frame runs without them.
        for (auto& r : roots) engine.destroy(r.get());
        engine.destroy(handler->game_object());
        engine.run_frame(kFrame);
    }
}

TEST_F(MissionFlow, AHandlerWithoutRootsWritesOneErrorLineAndTouchesNothing) {
    wp::Prefs::set_int("CurrentLevsls", 2);
    auto* handler = engine.create_object("LevelHandler")->add_component<GameLevelCallHandler>();
    engine.run_frame(kFrame);
    EXPECT_TRUE(log.contains("CurrentLevsls_ GP2"));
    // The stored 2 is still read and logged, but with no roots there is nothing to clamp to. One
    // error line is written and selectedLevel keeps its 0.
    EXPECT_EQ(testing_support::FaultLines(log), 1);
    EXPECT_TRUE(log.has_error_containing("no level roots"));
    EXPECT_EQ(handler->selectedLevel, 0);
}

// The quest dialog ---------------------------------------------------------------------

class QuestDialog : public MissionFlow {
protected:
    void SetUp() override {
        MissionFlow::SetUp();
        wp::GameObject* root = engine.create_object("QuestManager");
        dialog = engine.create_object("QuestDialog", root);
        counter = dialog->add_component<wp::TextWidget>();
        details = engine.create_object("QuestText", dialog)->add_component<wp::TextWidget>();
        panel = engine.create_object("MissionStartPanel");
        // The manager is given the dialog and its texts but not the start panel, which the button
        // handler below holds. The panel must still close together with the dialog when the
        // countdown ends.
        manager = root->add_component_with<GameLevelCallManager>([&](GameLevelCallManager& m) {
            m.QuestDialogDetail = dialog;
            m.DetailDialogCounterText = counter;
            m.DetailOfQuestText = details;
        });
        buttons =
            engine.create_object("DialogButtons")
                ->add_component_with<LevelStartDialogHandler>([&](LevelStartDialogHandler& h) {
                    h.QDM = manager;
                    h.missionstartpannel = panel;
                });
        // Both components get their first frame here, before a test starts a quest.
        engine.run_frame(kFrame);
    }

    // Starts the quest; times below count from here.
    void Start() {
        manager->StartQuest("Drive the boars from the den", 3);
        // No frame runs between StartQuest and this reading, so both have the same game time.
        start = engine.game_time();
    }
    // Runs frames until `t` seconds after Start(), noting every counter text shown.
    void RunTo(double t) {
        // `t` is a point on the quest's timeline, not a length: RunTo(30.05) after RunTo(29.95)
        // runs a tenth of a second. The loop can overshoot by up to a frame, so the tests keep a
        // margin around each limit.
        while (engine.game_time() < start + t) {
            engine.run_frame(kFrame);
            // Until the first countdown step the counter is blank.
            if (dialog->active_self() && !counter->text().empty() &&
                (counts.empty() || counts.back() != counter->text()))
                counts.push_back(counter->text());
        }
    }
    bool Shown() const { return dialog->active_self(); }

    wp::GameObject* dialog = nullptr;
    wp::GameObject* panel = nullptr;
    wp::TextWidget* counter = nullptr;
    wp::TextWidget* details = nullptr;
    GameLevelCallManager* manager = nullptr;
    LevelStartDialogHandler* buttons = nullptr;
    double start = 0;
    std::vector<std::string> counts;
};

// The dialog opens at 30 s, counts for 10 s, closes at 40 s and opens again 60 s later, at 100 s.
TEST_F(QuestDialog, ComesAtThirtyCountsNineToZeroClosesAtFortyAndReturnsAtAHundred) {
    EXPECT_EQ(GameLevelCallManager::instance.get(), manager);
    EXPECT_EQ(LevelStartDialogHandler::instance.get(), buttons);
    Start();
    EXPECT_FALSE(Shown());  // StartQuest hides it first
    EXPECT_EQ(details->text(), "Drive the boars from the den");
    EXPECT_EQ(manager->index, 3);

    RunTo(29.95);
    EXPECT_FALSE(Shown());
    // "Start Quest" is logged at error level each time the dialog opens, so its absence here and
    // the count of 2 at the end mark the openings.
    EXPECT_FALSE(log.contains_error("Start Quest"));
    RunTo(30.05);
    EXPECT_TRUE(Shown());
    EXPECT_TRUE(manager->timerIsRunning);
    EXPECT_TRUE(log.contains_error("Start Quest"));
    EXPECT_TRUE(log.contains("MissionStartPanel"));

    RunTo(39.9);
    EXPECT_TRUE(Shown());
    EXPECT_TRUE(panel->active_self());
    RunTo(40.1);
    EXPECT_FALSE(Shown());
    EXPECT_FALSE(panel->active_self());  // closed together
    EXPECT_FALSE(manager->timerIsRunning);
    // A countdown that runs out leaves 0 here, whereas a button press puts it back to 10.
    EXPECT_EQ(manager->timeRemaining, 0);
    // The list starts at 9 because the counter is blank until the first step and then shows whole
    // seconds rounded down: 9.9 s left reads "[ 9 ]". The last second reads "[ 0 ]".
    EXPECT_EQ(counts, (std::vector<std::string>{"[ 9 ]", "[ 8 ]", "[ 7 ]", "[ 6 ]", "[ 5 ]",
                                                "[ 4 ]", "[ 3 ]", "[ 2 ]", "[ 1 ]", "[ 0 ]"}));

    RunTo(99.9);
    EXPECT_FALSE(Shown());
    RunTo(100.1);
    EXPECT_TRUE(Shown());
    EXPECT_EQ(log.count("Start Quest"), 2);
}

TEST_F(QuestDialog, ContinueAbortAndYesDuringTheCountdown) {
    enum class Press { Continue, Abort, Yes };
    struct Case {
        Press press;
        bool panel_stays;
        bool returns_after_90;
    };
    // Continue and Abort leave the panel alone and Yes closes it. Abort is the one after which the
    // dialog comes back.
    for (const Case c : {Case{Press::Continue, true, false}, Case{Press::Abort, true, true},
                         Case{Press::Yes, false, false}}) {
        SCOPED_TRACE(static_cast<int>(c.press));
        // The panel is put on first, so a closed panel afterwards is the button's doing.
        panel->set_active(true);
        Start();
        // Two seconds into the countdown about 8 s are left, so the 10 checked below can only come
        // from a reset.
        RunTo(32);
        ASSERT_TRUE(Shown());
        switch (c.press) {
            case Press::Continue:
                buttons->ContinueClicked();
                break;
            case Press::Abort:
                buttons->AbordClicked();
                break;
            case Press::Yes:
                buttons->DialogYes();
                break;
        }
        EXPECT_FALSE(Shown());
        EXPECT_FALSE(manager->timerIsRunning);
        EXPECT_EQ(manager->timeRemaining, 10);
        EXPECT_EQ(panel->active_self(), c.panel_stays);

        // The 90 s run from the press at 32 s, so the dialog is due at 122 s and the checks fall
        // at 121.9 and 122.1 s.
        RunTo(32 + 89.9);
        EXPECT_FALSE(Shown());
        RunTo(32 + 90.1);
        EXPECT_EQ(Shown(), c.returns_after_90);
        if (c.returns_after_90) {
            EXPECT_GT(manager->timeRemaining, 9.8f);  // a fresh countdown from 10
            EXPECT_EQ(counter->text(), "[ 9 ]");
            // Closes the dialog that Abort brought back. Without this its own countdown would go
            // on, and the last check could not tell that nothing else reopens it.
            manager->ResetQuestDialogOnly();
        }
        RunTo(32 + 300);
        EXPECT_FALSE(Shown()) << "nothing else brings it back";
    }
}

TEST_F(QuestDialog, TheQuestStarterPutsTheLevelsMissionTextsUp) {
    wp::GameObject* root = engine.create_object("Level2");
    root->add_component_with<LevelFightManager>([](LevelFightManager& f) {
        f.Mission = "Clear the ridge";
        f.MissionDetails = "Drive the boars from the den";
    });
    auto* objective = engine.create_object("Objective")->add_component<wp::TextWidget>();
    // The starter takes both texts from the LevelFightManager on its root: Mission goes to the
    // objective text, while MissionDetails and levelIndex go to the dialog's manager.
    engine.create_object("Mission")->add_component_with<QuestStarter>([&](QuestStarter& q) {
        q.levelRoot = root;
        q.levelIndex = 2;
        q.objectiveText = objective;
    });
    engine.run_frame(kFrame);
    // The quest was started by the component during the frame above and not by Start(), so RunTo's
    // zero point is set by hand.
    start = engine.game_time();
    EXPECT_EQ(objective->text(), "Clear the ridge");
    EXPECT_EQ(details->text(), "Drive the boars from the den");
    EXPECT_EQ(manager->index, 2);
    RunTo(30.05);
    EXPECT_TRUE(Shown());

    // A root without mission texts starts nothing.
    wp::GameObject* bare = engine.create_object("Level3");
    // This starter shares the objective text and the manager with the first, so a wrongly started
    // quest would overwrite them. The old text and index 2 remain.
    engine.create_object("Mission2")->add_component_with<QuestStarter>([&](QuestStarter& q) {
        q.levelRoot = bare;
        q.objectiveText = objective;
    });
    engine.run_frame(kFrame);
    EXPECT_TRUE(log.has_error_containing("Level3 has no mission texts"));
    EXPECT_EQ(objective->text(), "Clear the ridge");
    EXPECT_EQ(manager->index, 2);
}

// LevelManager_sk -------------------------------------------------------------------------

class LevelSwitcher : public MissionFlow {
protected:
    // Eight roots, all on, and the win panel off; the stored key is read at the first frame.
    LevelManager_sk& Make(int roots = 8) {
        levels = Roots(roots);
        win = engine.create_object("LevelWinPanel");
        win->set_active(false);
        auto* sk = engine.create_object("LevelManager")
                       ->add_component_with<LevelManager_sk>([&](LevelManager_sk& m) {
                           m.Levels = levels;
                           m.LevelWinPanel = win;
                       });
        engine.run_frame(kFrame);
        return *sk;
    }
    // The expected flags: roots below `first_untouched` are off, those from it upwards are still
    // on, and `on` is on in either case. Only(8, 3, 4) gives 0 to 2 off and 3 to 7 on. `on` must
    // be below `n`.
    static std::vector<bool> Only(int n, int on, int first_untouched) {
        std::vector<bool> v(static_cast<size_t>(n), false);
        for (int i = first_untouched; i < n; ++i) v[static_cast<size_t>(i)] = true;
        v[static_cast<size_t>(on)] = true;
        return v;
    }

    std::vector<wp::Handle<wp::GameObject>> levels;
    wp::GameObject* win = nullptr;
};

TEST_F(LevelSwitcher, TheEighthLevelsWinWrapsToTheFirstOnNext) {
    wp::Prefs::set_int(LevelManager_sk::Key, 7);
    LevelManager_sk& sk = Make();
    EXPECT_EQ(LevelManager_sk::instance.get(), &sk);
    EXPECT_EQ(Activity(levels), Only(8, 7, 8));

    sk.LevelWin();
    // Winning moves the key on without a limit: 7 becomes 8, although the roots end at index 7.
    // The wrap waits for Next or for the next start.
    EXPECT_EQ(wp::Prefs::get_int(LevelManager_sk::Key), 8);
    EXPECT_TRUE(win->active_self());

    // Stands for a game paused behind the win panel. Next has to set the time scale back to 1, or
    // the new level would stand still.
    wp::Engine::current().set_time_scale(0);
    sk.Next();
    EXPECT_EQ(wp::Engine::current().time_scale(), 1);
    EXPECT_EQ(wp::Prefs::get_int(LevelManager_sk::Key), 0);
    EXPECT_EQ(Activity(levels), Only(8, 0, 8));
    // The wrap through Next is silent; the line is for a stored level found without a root at
    // start.
    EXPECT_FALSE(log.contains("Selected Level 8 has no level; back to level index 0"));
}

TEST_F(LevelSwitcher, AStoredLevelWithoutARootWrapsToTheFirst) {
    struct Case {
        int stored;
        int roots;
        std::vector<bool> after;  // roots above the stored value keep their state
    };
    // The roots below the stored value are switched off before the wrap turns the first one on. 8
    // of 8 and 6 of 5 therefore leave just root 0, while -2 has no root below it and all five stay
    // on.
    const Case cases[] = {
        {8, 8, Only(8, 0, 8)},  // a win on the last level, then back to the menu
        {6, 5, Only(5, 0, 5)},
        {-2, 5, Only(5, 0, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        wp::Prefs::set_int(LevelManager_sk::Key, c.stored);
        // Objects from earlier cases stay in the engine, so the log is emptied to count this
        // case's line alone.
        log.clear();
        Make(c.roots);
        EXPECT_EQ(Activity(levels), c.after);
        // The wrap is written back to the prefs, so the next start finds a level that exists.
        EXPECT_EQ(wp::Prefs::get_int(LevelManager_sk::Key), 0);
        EXPECT_EQ(log.count("Selected Level " + std::to_string(c.stored) +
                            " has no level; back to level index 0"),
                  1);
        EXPECT_EQ(testing_support::FaultLines(log), 0);
    }
}

TEST_F(LevelSwitcher, AMiddleLevelSwitchesOffTheOnesBelowAndHomeGoesToTheMainMenu) {
    engine.add_scene("Play", [](wp::Scene&) {});
    engine.add_scene(std::string(SceneTable::MainMenu), [](wp::Scene&) {});
    engine.load_scene("Play");
    engine.run_frame(kFrame);
    // The loader knows one scene and maps the menu's second name to it, so a request by either
    // name ends in the same scene, which is checked by its real name below.
    engine.create_object("Loader")->add_component_with<wp::SceneLoader>([](wp::SceneLoader& l) {
        l.scenes = {std::string(SceneTable::MainMenu)};
        l.aliases = {
            {std::string(SceneTable::MainMenuSecondName), std::string(SceneTable::MainMenu)}};
    });
    wp::Prefs::set_int(LevelManager_sk::Key, 3);
    LevelManager_sk& sk = Make();
    // Level 3 switches off 0 to 2 and leaves 4 to 7 as the scene had them, which here is on.
    EXPECT_EQ(Activity(levels), Only(8, 3, 4));

    wp::Engine::current().set_time_scale(0);
    sk.HomeButton();
    EXPECT_EQ(wp::Engine::current().time_scale(), 1);
    // The active scene is looked at after a frame, which gives the requested change time to
    // happen.
    engine.run_frame(kFrame);
    ASSERT_NE(engine.active_scene(), nullptr);
    EXPECT_EQ(engine.active_scene()->name(), SceneTable::MainMenu);
}

}  // namespace
