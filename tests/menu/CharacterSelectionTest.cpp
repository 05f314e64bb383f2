// Character selection in a small menu scene: the menu manager, placeholder panels and
// pop-ups, and the real character-selection part (panel, stand, models, camera rig).
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "core/PlayerDataController.h"
#include "gameplay/PlayerManager.h"
#include "menu/CameraInputDemo.h"
#include "menu/MmenuManager.h"
#include "menu/PlayerSelection.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/scene.h"
#include "platform/store/debug_log.h"
#include "platform/store/persistent_data.h"
#include "platform/ui/image_widget.h"
#include "platform/ui/text_widget.h"
#include "platform/ui/view_pose.h"
#include "scenes/GameRun.h"
#include "scenes/GameScenes.h"
#include "scenes/MainMenuParts.h"
#include "support/Frame.h"
#include "support/ShownButton.h"
#include "support/TempFolder.h"

namespace {

// Runs the character selection of the main menu with simulated frames and checks the shown models,
// the camera, the log and the player record, both in memory and as saved. A test sets up the
// record, enters the selection, clicks buttons by object name and lets time pass before it looks
// at the result. The live record is shared with the menu code, so gold or locks a test writes
// there are what the next click works with. Delays are checked by stepping to just before and just
// after the moment. The last test closes this engine and starts the game on the same folder.
constexpr int kCharacters = 5;  // PlayerData::GameCharacters()

// Builds a fresh temporary folder, engine and menu scene for each test, because gtest constructs
// the fixture anew every time. Nothing saved by one test is there for the next.
class CharacterSelection : public ::testing::Test {
protected:
    CharacterSelection() {
        // The data path has to point at the temporary folder before the scene is loaded, since the
        // scene brings in the store that reads and writes the player record there.
        wp::set_persistent_data_path(folder.path());
        engine = std::make_unique<wp::Engine>(3);
        engine->add_scene("Menu", [this](wp::Scene& scene) { Build(scene); });
        engine->load_scene("Menu");
        Frames(1);
    }

    // What the main menu's builder provides around the part: the manager with its store,
    // the menu camera (made first, so the rig has to win the view), the three menus, the
    // seven pop-ups and the level map.
    void Build(wp::Scene& scene) {
        wp::GameObject* camera = scene.create_object("mainmenucam");
        camera->set_tag("MainCamera");
        camera->transform().set_position({0, 2.2f, -8});
        menu = scene.create_object("MenuManager")
                   ->add_component_with<MmenuManager>([](MmenuManager& m) {
                       m.playerdataController = GameScenes::PlayerDataStoreTemplate();
                   });
        menu->mainmenucam = camera;
        const GameScenes::MenuUi ui{scene, scene.create_object("Canvas")};
        wp::GameObject* main = ui.Panel("MainMenu", "MAIN");
        main->set_active(true);
        panel = MainMenuParts::BuildCharacterSelection(ui, *menu);
        // The pop-ups go in by index, and the order carries meaning: the out-of-cash test expects
        // the pop-up for OUT_OF_CASH at entry 4.
        menu->menusList = {main, panel, ui.Panel("LevelSelection", "LEVELS")};
        for (int i = 0; i < MmenuManager::kSubMenuCount; ++i)
            menu->subMenusList.emplace_back(ui.Panel("SubMenu" + std::to_string(i), "POP-UP"));
        menu->levelselection = ui.Panel("LevelMap", "MAP");
        menu->PlayerCoinText = ui.Text("Coins", nullptr, {1, 0}, {-100, 30}, "0");
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine->run_frame(kFrame);
    }
    void Run(double seconds) { engine->run_for(seconds, kFrame); }

    // Into the selection as the main menu's play button goes, until the model shows.
    void Open(int gold = 100) {
        // Gold goes into the live record before the menu drive starts, so the selection opens with
        // it. The half second that follows outlasts the 0.4 s delay before the equipped model
        // appears.
        record().PlayerGold = gold;
        menu->StartMenuDrive();
        Run(0.5);
    }

    // Hands out the live record by reference. A change made through it takes effect at once in
    // memory but is not in the save file until the menu code saves.
    PlayerDataSerializeable& record() { return PlayerDataController::Instance->playerData; }
    PlayerSelection& selection() { return *panel->get_component<PlayerSelection>(); }
    CameraInputDemo& rig() { return *CameraInputDemo::instance; }
    wp::GameObject* find(const char* name) { return engine->active_scene()->find_object(name); }
    // Asks for visibility through all parents, so an object that is switched on under a hidden
    // root counts as not shown. A name with no object counts as not shown too.
    bool Shown(const char* name) {
        wp::GameObject* o = find(name);
        return o != nullptr && o->active_in_hierarchy();
    }
    // The ASSERT leaves this helper and not the calling test, so after a failed click the test
    // carries on with its remaining checks and is still reported as failed.
    void Press(const char* name) {
        ASSERT_TRUE(testing_support::ClickShown(*engine, name)) << name;
    }
    // Indices of the models shown now.
    std::string Name() { return selection().characterName->text(); }
    // Returns every visible index and not just the first, so comparing with a list of one also
    // proves that the previous model was hidden. Models under a hidden stand are left out.
    std::vector<int> ModelsShown() {
        std::vector<int> shown;
        for (int i = 0; i < static_cast<int>(menu->PlayerModels.size()); ++i)
            if (menu->PlayerModels[static_cast<size_t>(i)]->active_in_hierarchy())
                shown.push_back(i);
        return shown;
    }
    // Lines (error lines with `error`) that contain `fragment`.
    int Lines(const std::string& fragment, bool error = false) {
        // The flag selects one group or the other: with false, error lines are skipped even when
        // their text matches, so a message logged at the wrong level is not counted.
        int n = 0;
        for (const wp::LogLine& line : log.lines())
            if ((line.level == wp::LogLevel::Error) == error &&
                line.text.find(fragment) != std::string::npos)
                ++n;
        return n;
    }
    // The record as saved, read back through a fresh load of the store.
    PlayerDataSerializeable Saved() {
        // Load overwrites the live record, so it is copied first and put back afterwards. Without
        // that, a check on the saved state would also undo unsaved changes the test still relies
        // on.
        const PlayerDataSerializeable now = record();
        PlayerDataController::Instance->Load();
        PlayerDataSerializeable saved = record();
        record() = now;
        return saved;
    }

    // Members are destroyed in reverse order, so the engine goes before the log capture and the
    // folder it works with. The menu and panel pointers refer to objects of the engine's scene and
    // must not be used once the engine is reset.
    TempFolder folder;
    wp::LogCapture log;
    std::unique_ptr<wp::Engine> engine;
    MmenuManager* menu = nullptr;
    wp::GameObject* panel = nullptr;
};

TEST_F(CharacterSelection, TheStandHoldsEveryCharacterHiddenAndTheRigWaitsOff) {
    ASSERT_EQ(menu->PlayerModels.size(), static_cast<size_t>(kCharacters));
    EXPECT_EQ(menu->PlayerModels[0]->name(), "Grey Wolf");
    EXPECT_EQ(menu->PlayerModels[4]->name(), "Black Bear");
    EXPECT_TRUE(ModelsShown().empty());
    EXPECT_FALSE(Shown("PlayerFbxRoot"));
    EXPECT_FALSE(rig().CameraLook->active_self());
    EXPECT_EQ(rig().LookPosition.size(), static_cast<size_t>(kCharacters));
    EXPECT_FALSE(Shown("StartPlayer"));  // under the hidden root until the selection
    EXPECT_TRUE(find("StartPlayer")->active_self());  // PlayerIndex -1 at the first run
    EXPECT_EQ(wp::current_view(*engine).position.z, -8);
}

TEST_F(CharacterSelection, OnEnableTheEquippedModelShowsAfterFourTenthsOfASecond) {
    record().CurrentSelectedPlayer = 2;
    // The equipped character has to be unlocked as well, or the panel would offer the buy button
    // where this test expects the select button.
    record().PlayerList[2].isLocked = false;
    menu->StartMenuDrive();
    EXPECT_TRUE(selection().Player_Selection);
    EXPECT_EQ(PlayerSelection::Instance.get(), &selection());
    EXPECT_TRUE(log.contains("CurrentSelectedPlayer2"));
    EXPECT_TRUE(log.contains("LoadingScreen"));
    EXPECT_FALSE(Shown("PlayerFbxRoot"));
    // The two runs bracket the delay: at 0.38 s no model may show, and at 0.42 s the model of
    // character 2 must.
    Run(0.38);
    EXPECT_TRUE(ModelsShown().empty());
    Run(0.04);
    EXPECT_EQ(ModelsShown(), std::vector<int>{2});
    EXPECT_FLOAT_EQ(selection().Health->fill_amount(), 0.75f);
    EXPECT_FLOAT_EQ(selection().Hunger->fill_amount(), 0.65f);
    EXPECT_TRUE(Shown("SelectButton"));
    EXPECT_FALSE(Shown("BuyButton"));
    // The rig is the view now; the menu camera stepped aside.
    EXPECT_TRUE(rig().CameraLook->active_in_hierarchy());
    EXPECT_FALSE(menu->mainmenucam->active_self());
    EXPECT_FLOAT_EQ(wp::current_view(*engine).position.z, -5);

    // Back to the main menu: everything of the selection goes, the menu camera is the view.
    MmenuManager::Instance->handleBackMenu();
    EXPECT_FALSE(selection().Player_Selection);
    EXPECT_TRUE(ModelsShown().empty());
    EXPECT_FALSE(Shown("PlayerFbxRoot"));
    EXPECT_FALSE(rig().CameraLook->active_self());
    EXPECT_FLOAT_EQ(wp::current_view(*engine).position.z, -8);
}

TEST_F(CharacterSelection, NextAndPreviousWrapAroundTheFiveCharacters) {
    Open();
    struct Step {
        const char* button;
        int from, to;
    };
    for (const Step& s : {Step{"NextButton", 4, 0}, Step{"PreviousButton", 0, 4},
                          Step{"NextButton", 1, 2}, Step{"PreviousButton", 3, 2}}) {
        SCOPED_TRACE(std::string(s.button) + " from " + std::to_string(s.from));
        // Sets the starting point directly instead of clicking to it. The click then works from
        // this index: 4 goes on to 0, and 0 goes back to 4.
        selection().currentplayer = s.from;
        Press(s.button);
        // A forward step hides the next button for about a second, and a click needs a shown
        // button, so the wait must outlast the move.
        Run(1.1);  // the rig's next button is back
        EXPECT_EQ(selection().currentplayer, s.to);
        EXPECT_EQ(ModelsShown(), std::vector<int>{s.to});
        EXPECT_EQ(record().SelectedPlayer_temp, s.to);
    }
}

TEST_F(CharacterSelection, ALockedCharacterKeepsTheEquippedOneAndAnUnlockedOneIsEquippedAndSaved) {
    record().PlayerList[2].isLocked = false;
    Open();
    EXPECT_EQ(Name(), "Grey Wolf");
    EXPECT_FALSE(Shown("CharacterLock"));
    Press("NextButton");  // 1: locked
    EXPECT_TRUE(log.contains("islocked"));
    // Named, and marked as locked.
    EXPECT_EQ(Name(), "Timber Wolf");
    EXPECT_TRUE(Shown("CharacterName"));
    EXPECT_TRUE(Shown("CharacterLock"));
    EXPECT_TRUE(Shown("BuyButton"));
    EXPECT_FALSE(Shown("SelectButton"));
    EXPECT_EQ(selection().BuyPrice->text(), "300");
    EXPECT_FLOAT_EQ(selection().Damage->fill_amount(), 0.55f);
    EXPECT_EQ(record().CurrentSelectedPlayer, 0);
    // Checks memory and file separately: browsing to a locked character must leave the equipped
    // one alone in both.
    EXPECT_EQ(Saved().CurrentSelectedPlayer, 0);

    Run(1.1);
    Press("NextButton");  // 2: unlocked
    EXPECT_TRUE(log.contains("islocked12"));
    EXPECT_EQ(Name(), "Arctic Wolf");
    EXPECT_FALSE(Shown("CharacterLock"));
    EXPECT_TRUE(Shown("SelectButton"));
    EXPECT_FALSE(Shown("BuyButton"));
    EXPECT_EQ(record().CurrentSelectedPlayer, 2);
    EXPECT_EQ(Saved().CurrentSelectedPlayer, 2);

    // Select equips and opens the level map over the selection.
    Press("SelectButton");
    EXPECT_TRUE(menu->levelselection->active_self());
    EXPECT_FALSE(panel->active_self());
    EXPECT_TRUE(ModelsShown().empty());
}

TEST_F(CharacterSelection, BuyingWithExactlyThePriceLeavesNothingAndEquips) {
    // Character 1 costs 300, so 300 coins is the lowest amount that buys it and leaves 300 - 300 =
    // 0. The next test takes the other side of the limit with 299.
    Open(300);
    Press("NextButton");
    Press("BuyButton");
    EXPECT_EQ(record().PlayerGold, 0);
    EXPECT_FALSE(record().PlayerList[1].isLocked);
    EXPECT_EQ(record().CurrentSelectedPlayer, 1);
    EXPECT_EQ(menu->PlayerCoinText->text(), "0");
    EXPECT_TRUE(Shown("SelectButton"));
    EXPECT_FALSE(Shown("BuyButton"));
    const PlayerDataSerializeable saved = Saved();
    EXPECT_EQ(saved.PlayerGold, 0);
    EXPECT_FALSE(saved.PlayerList[1].isLocked);
    EXPECT_EQ(saved.CurrentSelectedPlayer, 1);
    EXPECT_FALSE(menu->isSubMenuVisible);

    // The congratulation shows for 1 s.
    EXPECT_TRUE(Shown("CongratulationText"));
    // Time adds up to 0.95 s and then 1.05 s, on either side of the one second the text stays.
    Run(0.95);
    EXPECT_TRUE(Shown("CongratulationText"));
    Run(0.1);
    EXPECT_FALSE(Shown("CongratulationText"));
}

TEST_F(CharacterSelection, OneCoinTooFewOpensOutOfCashAndSpendsNothing) {
    Open(299);
    Press("NextButton");
    Press("BuyButton");
    EXPECT_TRUE(menu->isSubMenuVisible);
    EXPECT_EQ(menu->currentSubMenu, MmenuManager::SubMenuNames::OUT_OF_CASH);
    EXPECT_TRUE(menu->subMenusList[4]->active_self());
    EXPECT_FALSE(Shown("PlayerFbxRoot"));  // the pop-up hides the stand
    EXPECT_EQ(record().PlayerGold, 299);
    EXPECT_TRUE(record().PlayerList[1].isLocked);
    EXPECT_EQ(record().CurrentSelectedPlayer, 0);
    EXPECT_FALSE(Shown("CongratulationText"));

    // Closing the pop-up brings the stand back with the browsed character.
    menu->handleBackMenu();
    EXPECT_EQ(ModelsShown(), std::vector<int>{1});
}

TEST_F(CharacterSelection, ThePriceIsWeighedAgainstTheCoinsHeldWhenBuying) {
    Open(1000);
    Press("NextButton");
    // Changes the gold behind the panel's back, after it was shown with 1000. The first click must
    // be refused with 100 held, and the second must pay from 350, leaving 350 - 300 = 50.
    record().PlayerGold = 100;  // spent elsewhere after the character was shown
    Press("BuyButton");
    EXPECT_EQ(record().PlayerGold, 100);
    EXPECT_TRUE(record().PlayerList[1].isLocked);
    record().PlayerGold = 350;  // a reward paid meanwhile
    Press("BuyButton");
    EXPECT_EQ(record().PlayerGold, 50);
    EXPECT_FALSE(record().PlayerList[1].isLocked);
}

TEST_F(CharacterSelection, APurchaseWhoseSaveFailsStillEndsItsSteps) {
    Open(300);
    Press("NextButton");
    // The save file cannot be replaced: a folder with something in it stands in its place.
    const std::string save = folder.file("GameState.Gd");
    // The file has to go first, because no folder can be created under a path that is a regular
    // file. The inner folder keeps the new one from being empty, so it cannot simply be replaced
    // by a file.
    std::filesystem::remove(save);
    std::filesystem::create_directories(save + "/blocked");
    Press("BuyButton");
    // The purchase's save and the equipping's both fail, in a row: said once.
    EXPECT_EQ(Lines("saving the player record failed", true), 1);
    // The failed save does not roll the purchase back: gold, lock and equipped character are all
    // changed in memory, and the panel follows them.
    EXPECT_EQ(record().PlayerGold, 0);
    EXPECT_FALSE(record().PlayerList[1].isLocked);
    EXPECT_EQ(record().CurrentSelectedPlayer, 1);
    EXPECT_EQ(menu->PlayerCoinText->text(), "0");
    EXPECT_TRUE(Shown("SelectButton"));
    Run(1.05);
    EXPECT_FALSE(Shown("CongratulationText"));
}

TEST_F(CharacterSelection, PurchasesThatDoNotFitSpendNothing) {
    Open(5000);
    struct Case {
        const char* what;
        int browsed;
        const char* line;
    };
    for (const Case& c : {Case{"negative", -1, "SelectedPlayer_temp -1 has no character"},
                          Case{"past the list", 9, "SelectedPlayer_temp 9 has no character"},
                          Case{"already unlocked", 0, "character 0 is already unlocked"}}) {
        SCOPED_TRACE(c.what);
        log.clear();
        // Unlock takes the character from this field, so calling it directly reaches values that
        // browsing would not produce. Valid indices are 0 to 4, which puts -1 and 9 just outside
        // and well past the list.
        record().SelectedPlayer_temp = c.browsed;
        selection().Unlock();
        EXPECT_EQ(record().PlayerGold, 5000);
        // The expected level depends on the case: an index with no character is an error, while
        // buying character 0 again is logged below that level.
        EXPECT_EQ(Lines(c.line, c.browsed != 0), 1);
        EXPECT_FALSE(Shown("CongratulationText"));
        EXPECT_FALSE(menu->isSubMenuVisible);
    }
    EXPECT_EQ(Saved().PlayerGold, 5000);
}

TEST_F(CharacterSelection, ASavedCharacterWithNoModelFallsBackToTheFirst) {
    for (const int saved : {7, -2}) {
        SCOPED_TRACE(saved);
        log.clear();
        record().CurrentSelectedPlayer = saved;
        Open();
        EXPECT_EQ(Lines("CurrentSelectedPlayer " + std::to_string(saved) +
                            " has no character; showing character 0",
                        true),
                  1);
        EXPECT_EQ(ModelsShown(), std::vector<int>{0});
        EXPECT_EQ(selection().currentplayer, 0);
        EXPECT_EQ(record().CurrentSelectedPlayer, 0);  // character 0 is free: equipped
        // Goes back to the main menu so that the next pass enters the selection anew and runs the
        // check of the saved index again.
        menu->handleBackMenu();
    }
}

TEST_F(CharacterSelection, ARecordShorterThanTheModelsLimitsTheBrowsing) {
    // Models beyond the record's characters are never shown, and browsing wraps before them.
    wp::GameObject* extra = engine->create_object("Extra Wolf", menu->PlayerModels[0]->parent());
    extra->set_active(false);
    menu->PlayerModels.emplace_back(extra);
    Open();
    EXPECT_EQ(Lines("the player record has 5 characters for 6 models", true), 1);
    // Holds the last index that can be browsed, not a count: 5 characters against 6 models gives
    // 4, so model 5 stays out of reach from both ends.
    EXPECT_EQ(selection().maxPlayers, 4);
    selection().currentplayer = 4;
    Press("NextButton");
    EXPECT_EQ(ModelsShown(), std::vector<int>{0});
    Run(1.1);
    Press("PreviousButton");
    EXPECT_EQ(ModelsShown(), std::vector<int>{4});
}

TEST_F(CharacterSelection, TheRigsNextHidesTheButtonForTheMoveAndReachesTheLookPoint) {
    Open();
    // The rig keeps an index of its own, apart from the browsed character. After opening, the
    // first forward step shows character 1 while the rig goes from -1 to look point 0.
    ASSERT_EQ(rig().PlayerIndex, -1);
    Press("NextButton");
    EXPECT_EQ(rig().PlayerIndex, 0);
    EXPECT_FALSE(Shown("NextButton"));
    const glm::vec3 target = rig().LookPosition[0]->transform().position();
    // Halfway through the move the camera must still be away from its target, and at 1.05 s it
    // must have arrived and the button be back.
    Run(0.5);
    EXPECT_FALSE(Shown("NextButton"));
    EXPECT_GT(glm::distance(rig().CameraLook->transform().position(), target), 1e-3f);
    Run(0.55);
    EXPECT_TRUE(Shown("NextButton"));
    EXPECT_LT(glm::distance(rig().CameraLook->transform().position(), target), 1e-4f);
    EXPECT_LT(glm::distance(wp::current_view(*engine).position, target), 1e-4f);

    // Previous wraps to the last look point and leaves the next button alone.
    Press("PreviousButton");
    Press("PreviousButton");
    // From 0 the first click wraps to 4 and the second goes to 3. No wait is needed between them,
    // since a backward step hides no button.
    EXPECT_EQ(rig().PlayerIndex, 3);
    EXPECT_TRUE(Shown("NextButton"));
    Run(1.05);
    EXPECT_LT(glm::distance(rig().CameraLook->transform().position(),
                            rig().LookPosition[3]->transform().position()),
              1e-4f);
    // Next_Function_Start goes back to the point of the last forward step.
    rig().Next_Function_Start();
    EXPECT_EQ(rig().PlayerIndex, 0);
}

TEST_F(CharacterSelection, ABoughtCharacterIsTheOneThatPlays) {
    Open(300);
    Press("NextButton");
    Press("BuyButton");
    ASSERT_EQ(record().CurrentSelectedPlayer, 1);
    // Ends the menu before the game starts on the same folder. From here on the fixture's helpers
    // and its menu and panel pointers have no scene behind them, so the checks go through the new
    // run.
    engine.reset();

    GameRun play(RunOptions{folder.path(), "GamePlay", 5});
    ASSERT_TRUE(play.ok()) << play.error();
    play.frame(kFrame);
    ASSERT_TRUE(PlayerManager::Instance.alive());
    EXPECT_EQ(PlayerManager::Instance->CurrentPlayer->name(), "Timber Wolf");
    EXPECT_EQ(PlayerDataController::Instance->playerData.PlayerGold, 0);
}

}  // namespace
