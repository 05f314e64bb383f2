// Panels stop presses, as a player meets them in the real scenes: a press on a panel's
// backing never reaches a button under it, a modal panel lets no press anywhere on the screen
// (nor a key bound to a HUD button) through, and one dialog stands at a time.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ads/MaxAdManager.h"
#include "gameplay/GameplayManger.h"
#include "missions/GameLevelCallManager.h"
#include "platform/engine/engine.h"
#include "platform/input/player_input.h"
#include "platform/store/prefs.h"
#include "platform/ui/button_widget.h"
#include "platform/ui/ui_layout.h"
#include "platform/ui/ui_screen.h"
#include "support/MenuScene.h"
#include "support/MissionPlay.h"

namespace {

const wp::UiScreen kScreen(1280, 720);

bool Below(const wp::GameObject& object, const wp::GameObject& ancestor) {
    for (const wp::GameObject* p = &object; p != nullptr; p = p->parent())
        if (p == &ancestor) return true;
    return false;
}

bool OnScreen(const wp::Engine& engine, const wp::GameObject& object) {
    for (const wp::GameObject* o : wp::active_widgets(engine))
        if (o == &object) return true;
    return false;
}

// Every button on the screen that is not the panel's own, each counting its presses.
struct ButtonsBeneath {
    std::vector<wp::GameObject*> buttons;
    // Shared with the listeners, which outlive this.
    std::shared_ptr<std::vector<std::string>> pressed =
        std::make_shared<std::vector<std::string>>();

    ButtonsBeneath(const wp::Engine& engine, const wp::GameObject& panel) {
        for (wp::GameObject* o : wp::active_widgets(engine)) {
            auto* button = o->get_component<wp::ButtonWidget>();
            if (button == nullptr || Below(*o, panel)) continue;
            buttons.push_back(o);
            button->add_listener([list = pressed, name = o->name()] { list->push_back(name); });
        }
    }
};

// A press at the centre of each button beneath the panel, where the panel's backing (for a
// modal one, the screen) covers it and none of the panel's own buttons is: none may run.
// Returns how many places were pressed.
int PressEachButtonBeneath(wp::Engine& engine, const wp::GameObject& panel,
                           ButtonsBeneath& beneath) {
    const bool modal = panel.get_component<wp::UiLayout>()->block == wp::UiBlock::Screen;
    const wp::UiRect backing = kScreen.place(panel).rect;
    std::vector<wp::UiRect> own;
    for (const wp::GameObject* o : wp::active_widgets(engine))
        if (o->get_component<wp::ButtonWidget>() != nullptr && Below(*o, panel))
            own.push_back(kScreen.place(*o).rect);
    int places = 0;
    for (const wp::GameObject* button : beneath.buttons) {
        const glm::vec2 at = kScreen.place(*button).rect.centre();
        if (!modal && !backing.contains(at)) continue;
        if (std::any_of(own.begin(), own.end(),
                        [at](const wp::UiRect& r) { return r.contains(at); }))
            continue;
        wp::PlayerInput input;
        input.pointer_down(engine, at, kScreen);
        input.pointer_up(at, kScreen);
        input.tap(engine, at, kScreen);
        input.apply(engine, 1 / 60.0f);
        ++places;
        EXPECT_TRUE(beneath.pressed->empty())
            << "a press on " << panel.name() << " over " << button->name() << " pressed "
            << beneath.pressed->front();
        beneath.pressed->clear();
    }
    return places;
}

class PanelPresses : public Mission {};

TEST_F(PanelPresses, APressOnAPanelOrAnywhereAroundAModalOneReachesNoButtonBeneath) {
    hold_waves_back = true;
    Start();
    // Every button of the HUD is there to be missed, the eat and drink buttons too.
    for (const char* hidden : {"EatButton", "DrinkButton"}) Find(hidden)->set_active(true);
    struct Case {
        const char* panel;
        bool modal;
    };
    // The continue offer stands only over a dead character: it comes last.
    for (const Case& c : {Case{"PausePanel", true}, Case{"RevivePanel", true},
                          Case{"FailPanel", true}, Case{"WinPanel", true}, Case{"AdDialog", true},
                          Case{"QuestDialog", true}, Case{"ObjectivePanel", false},
                          Case{"MissionStartPanel", false}, Case{"ContinuePanel", true}}) {
        SCOPED_TRACE(c.panel);
        if (std::string(c.panel) == "ContinuePanel") controller().damage(10000);
        wp::GameObject* panel = Find(c.panel);
        panel->set_active(true);
        Step();
        ASSERT_TRUE(OnScreen(engine(), *panel));
        EXPECT_EQ(panel->get_component<wp::UiLayout>()->block == wp::UiBlock::Screen, c.modal);
        ButtonsBeneath beneath(engine(), *panel);
        const int places = PressEachButtonBeneath(engine(), *panel, beneath);
        // A modal panel stands over the whole HUD: bars' "+", the action buttons, pause.
        if (c.modal) {
            EXPECT_GE(places, 7);
            // Nor does a key reach a HUD button under it.
            wp::PlayerInput input;
            for (const char* key : {"Space", "J", "K", "L", "E", "Q"}) {
                input.key_down(key);
                input.key_up(key);
            }
            input.apply(engine(), 1 / 60.0f);
            EXPECT_TRUE(beneath.pressed->empty()) << "a key pressed " << beneath.pressed->front();
        }
        panel->set_active(false);
        Step();
    }
    // With nothing over them the same keys press their buttons.
    Find("FailPanel")->set_active(false);  // a death's, in the end
    Step();
    wp::PlayerInput input;
    int jumps = 0;
    Find("JumpButton")->get_component<wp::ButtonWidget>()->add_listener([&jumps] { ++jumps; });
    input.key_down("Space");
    input.apply(engine(), 1 / 60.0f);
    EXPECT_EQ(jumps, 1);
}

class PopUpPresses : public MenuScene {};

TEST_F(PopUpPresses, APressAnywhereAroundAPopUpReachesNoMenuButtonBeneath) {
    OpenMenu();
    Run(1);
    for (const char* name : {"MoreAppsPanel", "DailyRewardPopup", "PrivacyPanel", "RateDialog",
                             "FreeCoinPopup", "ExitPopup", "WatchVideoPopup", "OutOfCashPopup"}) {
        SCOPED_TRACE(name);
        wp::GameObject* popup = Find(name);
        popup->set_active(true);
        Frames(1);
        ASSERT_TRUE(OnScreen(engine(), *popup));
        ButtonsBeneath beneath(engine(), *popup);
        // The main menu's own buttons (play, the offers, more games and the card) are there.
        EXPECT_GE(PressEachButtonBeneath(engine(), *popup, beneath), 6);
        popup->set_active(false);
        Frames(1);
    }
}

// What comes while a dialog stands waits for it; a panel puts the banner away while it
// stands and the banner comes back after.
TEST_F(PanelPresses, OneDialogAtATime) {
    hold_waves_back = true;
    // The ad timer fires when the test says.
    before_first_frame = [] { MaxAdManager::Instance->_gamePlayAdTimeString = "100000"; };
    Start();
    wp::GameObject* quest = Find("QuestDialog");
    wp::GameObject* ad = Find("AdDialog");
    wp::GameObject* banner = Find("MissionStartPanel");

    // The quest dialog stands, then the ad timer fires: the ad dialog waits for it.
    ASSERT_TRUE(RunUntil([&] { return quest->active_self(); }, 31));
    hud().ShowGameAd();
    RunFor(1);
    EXPECT_FALSE(ad->active_self());
    ASSERT_TRUE(Press("QuestYesButton"));
    Step();
    EXPECT_TRUE(ad->active_self());
    EXPECT_EQ(wp::Engine::current().time_scale(), 0.0f);  // play stops under it

    // The quest dialog comes again later; under the ad dialog its clock stands still with
    // play, and it comes only once the ad dialog has gone.
    GameLevelCallManager::instance->ResetQuestDialog();
    for (int i = 0; i < 120; ++i) Step();
    EXPECT_FALSE(quest->active_self());
    ad->set_active(false);
    EXPECT_TRUE(RunUntil([&] { return quest->active_self(); }, 95));
    EXPECT_FALSE(ad->active_self());
    ASSERT_TRUE(Press("QuestYesButton"));

    // A panel over the banner: the banner is off the screen while it stands, and the panel
    // draws over everything else (the wave texts and the enemy bar included).
    Find("EnemyHealthBar")->set_active(true);
    for (const char* name : {"PausePanel", "WinPanel", "RevivePanel", "FailPanel"}) {
        SCOPED_TRACE(name);
        banner->set_active(true);
        Step();
        ASSERT_TRUE(OnScreen(engine(), *banner));
        wp::GameObject* panel = Find(name);
        panel->set_active(true);
        Step();
        EXPECT_FALSE(OnScreen(engine(), *banner));
        EXPECT_TRUE(OnScreen(engine(), *panel));
        const wp::GameObject* top = wp::active_widgets(engine()).back();
        EXPECT_TRUE(Below(*top, *panel)) << top->name();
        panel->set_active(false);
        Step();
        EXPECT_TRUE(OnScreen(engine(), *banner));
    }
}

// While a cut scene plays it is all there is on the screen: no widget of play shows, and no
// press or key reaches the HUD (the pause button and the banner's close sit under its top
// band); the ad timer's dialog waits for its end.
TEST_F(PanelPresses, DuringACutSceneOnlyTheCutSceneIsOnTheScreen) {
    before_first_frame = [] {
        wp::Prefs::set_int("CurrentLevsls", 1);  // the level with a cut scene
        MaxAdManager::Instance->_gamePlayAdTimeString = "100000";
    };
    Start();
    wp::GameObject* cut = Find("CutScene");
    ASSERT_TRUE(cut->active_in_hierarchy());
    for (const wp::GameObject* o : wp::active_widgets(engine()))
        EXPECT_TRUE(Below(*o, *cut)) << o->name() << " shows during the cut scene";

    std::vector<std::string> pressed;
    for (const char* name : {"PauseButton", "MissionStartClose", "Attack1Button", "JumpButton",
                             "ObjectiveButton", "SprintButton"}) {
        wp::GameObject* button = Find(name);
        button->get_component<wp::ButtonWidget>()->add_listener(
            [&pressed, name] { pressed.emplace_back(name); });
        wp::PlayerInput input;
        const glm::vec2 at = kScreen.place(*button).rect.centre();
        input.pointer_down(engine(), at, kScreen);
        input.pointer_up(at, kScreen);
        input.key_down("J");
        input.key_down("Space");
        input.apply(engine(), 1 / 60.0f);
    }
    wp::PlayerInput input;
    input.pointer_down(engine(), wp::PlayerInput::stick_rest(), kScreen);
    EXPECT_FALSE(input.stick_held());
    EXPECT_EQ(pressed, std::vector<std::string>{});

    hud().ShowGameAd();
    Step();
    EXPECT_FALSE(hud().adDialog->active_self());
    ASSERT_TRUE(RunUntil([&] { return !cut->active_in_hierarchy(); }, 30));
    Step();
    EXPECT_TRUE(hud().adDialog->active_self());
    EXPECT_TRUE(OnScreen(engine(), *Find("PauseButton")));
}

// Nothing hurts the character while the ad dialog covers the view: play stops under it.
TEST_F(PanelPresses, AHostileBesideTheCharacterDoesNoHarmWhileTheAdDialogStands) {
    hold_waves_back = false;
    Start();
    // The first wave's enemies come 5 s in; the dialog comes once one is at the character.
    ASSERT_TRUE(RunUntil([&] { return log.contains("wave1"); }, 10));
    const float before_fight = controller().health();
    ASSERT_TRUE(RunUntil([&] { return controller().health() < before_fight; }, 60))
        << "no enemy reached the character";
    hud().ShowGameAd();
    Step();
    ASSERT_TRUE(hud().adDialog->active_self());
    const float health = controller().health();
    for (int i = 0; i < 10 * 60; ++i) Step();
    EXPECT_EQ(controller().health(), health);
    hud().adDialog->set_active(false);
    EXPECT_TRUE(RunUntil([&] { return controller().health() < health; }, 30))
        << "play did not run again";
}

}  // namespace
