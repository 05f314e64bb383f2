#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>

#include "ads/ShowInterOnEnable.h"
#include "ads/ShowMRec.h"
#include "ads/ads.h"
#include "gameplay/AdDialog.h"
#include "gameplay/GamepauseManger.h"
#include "gameplay/GameplayManger.h"
#include "gameplay/GpRewardHandler.h"
#include "gameplay/LevelComplete.h"
#include "gameplay/PauseAd.h"
#include "platform/actors/audio_source.h"
#include "platform/engine/scene.h"
#include "platform/ui/button_widget.h"
#include "platform/ui/image_widget.h"
#include "platform/ui/text_widget.h"
#include "platform/ui/ui_layout.h"
#include "scenes/CrossPromoSlots.h"
#include "scenes/GamePlayParts.h"
#include "scenes/LevelData.h"
#include "scenes/MenuUi.h"

namespace GamePlayParts {
namespace {

const glm::vec4 kThirstBlue{0.2f, 0.55f, 1.0f, 1.0f};
const glm::vec4 kHealthRed{0.9f, 0.2f, 0.2f, 1.0f};
const glm::vec4 kRingGold{1, 0.8f, 0.2f, 1};

struct HudBuilder {
    wp::Scene& scene;
    GameplayManger& gm;
    wp::GameObject* canvas;

    wp::GameObject* Node(const std::string& name, wp::GameObject* parent, glm::vec2 anchor,
                         glm::vec2 offset, glm::vec2 size, bool visible = true) {
        return GameScenes::MenuUi{scene, canvas}.Node(name, parent, anchor, offset, size, visible);
    }

    wp::ImageWidget* Image(const std::string& name, wp::GameObject* parent, glm::vec2 anchor,
                           glm::vec2 offset, glm::vec2 size, float fill, glm::vec4 color,
                           bool radial = false) {
        wp::GameObject* o = Node(name, parent, anchor, offset, size);
        o->get_component<wp::UiLayout>()->radial = radial;
        return o->add_component_with<wp::ImageWidget>([&](wp::ImageWidget& i) {
            i.set_fill_amount(fill);
            i.color = color;
        });
    }

    wp::TextWidget* Text(const std::string& name, wp::GameObject* parent, glm::vec2 anchor,
                         glm::vec2 offset, const std::string& text, bool visible = true) {
        wp::GameObject* o = Node(name, parent, anchor, offset, {360, 36}, visible);
        return o->add_component<wp::TextWidget>(text);
    }

    wp::ButtonWidget* Button(const std::string& name, wp::GameObject* parent, glm::vec2 anchor,
                             glm::vec2 offset, const std::string& label,
                             const std::function<void(GameplayManger&)>& action,
                             bool visible = true, glm::vec2 size = {160, 56}) {
        wp::GameObject* o = Node(name, parent, anchor, offset, size, visible);
        auto* b =
            o->add_component_with<wp::ButtonWidget>([&](wp::ButtonWidget& w) { w.label = label; });
        GameplayManger* manager = &gm;
        b->add_listener([manager] { manager->BtnClik(); });
        b->add_listener([manager, action] { action(*manager); });
        return b;
    }

    // A panel starts hidden; play shows it. Panels stand above the rest of the play HUD
    // (the mission's banner and enemy bar included), which their buttons must not lose
    // clicks to; a modal one takes every press on the screen, so nothing under it is
    // pressed by a finger or a key while it stands.
    wp::GameObject* Panel(const std::string& name, wp::UiBlock block = wp::UiBlock::Screen) {
        wp::GameObject* panel = Node(name, nullptr, {0.5f, 0.5f}, {0, 0}, {640, 400}, false);
        PlaceOnLayer(*panel, kPanelLayer, block);
        panel->add_component_with<wp::ImageWidget>(
            [](wp::ImageWidget& i) { i.color = kPanelColour; });
        return panel;
    }
    // The panel's title line, at its top.
    wp::TextWidget* Title(const std::string& name, wp::GameObject* panel, const std::string& text) {
        wp::TextWidget* title = Text(name, panel, {0.5f, 0.5f}, {0, -140}, text);
        // As wide as the panel leaves it, so that a long title stays on one line.
        title->game_object()->get_component<wp::UiLayout>()->size = {600, 40};
        return title;
    }
    wp::GameObject* Panel(const std::string& name, const std::string& title,
                          wp::UiBlock block = wp::UiBlock::Screen) {
        wp::GameObject* panel = Panel(name, block);
        Title(name + "Title", panel, title);
        return panel;
    }

    // An offer: a panel with a yes button on the left and a no button on the right.
    struct Choice {
        const char* name;
        const char* label;
        std::function<void(GameplayManger&)> action;
    };
    // "Ad loading" over a panel, hidden until an ad step shows it.
    wp::GameObject* AdLoading(const std::string& name, wp::GameObject* panel) {
        wp::GameObject* o = Node(name, panel, {0.5f, 0.5f}, {0, -90}, {300, 40}, false);
        o->add_component_with<wp::ImageWidget>([](wp::ImageWidget& i) {
            i.color = {0.1f, 0.1f, 0.1f, 0.9f};
        });
        Text(name + "Text", o, {0.5f, 0.5f}, {0, -90}, "AD LOADING...");
        return o;
    }

    wp::GameObject* Offer(const std::string& name, const std::string& title, const Choice& yes,
                          const Choice& no) {
        wp::GameObject* panel = Panel(name, title);
        Button(yes.name, panel, {0.5f, 0.5f}, {-100, 80}, yes.label, yes.action);
        Button(no.name, panel, {0.5f, 0.5f}, {100, 80}, no.label, no.action);
        return panel;
    }

    // The steps of BuildHud, in the order the HUD is built.
    // The thirst and health bars, the health button and the low water warning.
    void Bars() {
        // The bars start filled: a fresh character is neither hungry nor thirsty.
        gm.thirstFill = Image("ThirstBar", nullptr, {0, 0}, {180, kTopAdBand + 40}, {260, 22}, 1.0f,
                              kThirstBlue);
        gm.healthfill = Image("HealthBar", nullptr, {0, 0}, {180, kTopAdBand + 72}, {260, 22}, 1.0f,
                              kHealthRed);
        Button("HealthButton", nullptr, {0, 0}, {340, kTopAdBand + 72}, "+",
               [](GameplayManger& m) { m.PlayerHealth(); }, true, {44, 44});
        gm.waterPannel =
            Node("LowWaterWarning", nullptr, {0.5f, 0}, {0, kTopAdBand + 110}, {420, 48}, false);
        gm.waterPannel->add_component<wp::TextWidget>("Water is running low: find a pond!");
    }

    // The objective line and the wave's status and messages.
    void Messages() {
        gm.objectivetext = Text("ObjectiveLine", nullptr, {0.5f, 0}, {0, kTopAdBand + 30},
                                "Find prey and survive");
        gm.waveStatus = Text("WaveStatus", nullptr, {1, 0}, {-200, kTopAdBand + 30}, "");
        gm.wavestatusimg = Node("WaveStatusBackground", nullptr, {1, 0}, {-200, kTopAdBand + 30},
                                {360, 40}, false);
        gm.message = Text("WaveMessage", nullptr, {0.5f, 0.3f}, {0, 0}, "");
        gm.wavemessageimg =
            Node("WaveMessageBackground", nullptr, {0.5f, 0.3f}, {0, 0}, {480, 56}, false);
    }

    void ActionButtons() {
        // Action buttons, bottom right, sized for a thumb and clear of each other and of the
        // minimap above them; locked while an action plays.
        const glm::vec2 big{140, 140}, round{110, 110};
        auto* attack1 = Button(
            "Attack1Button", nullptr, {1, 1}, {-100, -100}, "Bite",
            [](GameplayManger& m) { m.attack1(); }, true, big);
        auto* attack2 = Button(
            "Attack2Button", nullptr, {1, 1}, {-250, -70}, "Claw",
            [](GameplayManger& m) { m.attack2(); }, true, round);
        auto* jump = Button(
            "JumpButton", nullptr, {1, 1}, {-100, -260}, "Jump",
            [](GameplayManger& m) { m.jump1(); }, true, round);
        gm.gameplaybutton = {attack1, attack2, jump};
        // Sprint is movement, not an action: it stays free while an attack plays.
        auto* sprint = Button(
            "SprintButton", nullptr, {1, 1}, {-250, -220}, "Sprint",
            [](GameplayManger& m) { m.Sprint(); }, true, round);
        // The player manager shows the kind of character on these icons, above the labels.
        const glm::vec4 white{1, 1, 1, 1};
        Image("SprintIcon", sprint->game_object(), {1, 1}, {-250, -250}, {32, 32}, 1.0f, white);
        Image("JumpIcon", jump->game_object(), {1, 1}, {-100, -290}, {32, 32}, 1.0f, white);
        gm.starch = Node("StrikeEffect", nullptr, {0.5f, 0.5f}, {0, 0}, {200, 200}, false);
        gm.attacking = Node("ClawEffect", nullptr, {0.5f, 0.5f}, {0, 0}, {200, 200}, false);
    }

    void EatAndDrink() {
        // Eat and drink buttons inside their progress rings, left of the action buttons.
        const glm::vec2 ringed{84, 84}, ring{100, 100};
        auto* eat = Button(
            "EatButton", nullptr, {1, 1}, {-390, -80}, "Eat", [](GameplayManger& m) { m.Eat(); },
            false, ringed);
        gm.Btn_eat = eat->game_object();
        gm.eatfillicon =
            Image("EatRing", eat->game_object(), {1, 1}, {-390, -80}, ring, 0.0f, kRingGold, true);
        gm.water = Button(
            "DrinkButton", nullptr, {1, 1}, {-390, -200}, "Drink",
            [](GameplayManger& m) { m.Drink(); }, false, ringed);
        gm.fillIcon = Image("DrinkRing", gm.water->game_object(), {1, 1}, {-390, -200}, ring, 0.0f,
                            kThirstBlue, true);
    }

    // Pause, and the objective's reminder.
    void CornerButtons() {
        Button("PauseButton", nullptr, {1, 0}, {-50, kTopAdBand + 50}, "II",
               [](GameplayManger& m) { m.GamePause(); }, true, {64, 56});
        Button("ObjectiveButton", nullptr, {0, 0}, {60, kTopAdBand + 140}, "?",
               [](GameplayManger& m) { m.objectiveopen(); }, true, {56, 56});
    }

    void PausePanel() {
        // The pause panel holds play and, after its "ad loading" wait, asks for an interstitial;
        // its Retry and Home are its own (they leave the in-play ad count as it is). The buttons
        // stand clear of that wait's box, which shows above them.
        wp::GameObject* pause = Panel("PausePanel", "PAUSED");
        auto* pause_ads = pause->add_component_with<GamepauseManger>(
            [&](GamepauseManger& p) { p.adsLoadingImage = AdLoading("AdsLoadingImage", pause); });
        Button("ResumeButton", pause, {0.5f, 0.5f}, {0, -30}, "Resume",
               [](GameplayManger& m) { m.Resume(); });
        Button("PauseRetryButton", pause, {0.5f, 0.5f}, {0, 40}, "Retry",
               [pause_ads](GameplayManger&) { pause_ads->Retry(); });
        Button("PauseHomeButton", pause, {0.5f, 0.5f}, {0, 110}, "Home",
               [pause_ads](GameplayManger&) { pause_ads->Home(); });
        gm.PausePanel = pause;
    }

    // The revive, continue and fail offers.
    void Offers() {
        gm.reveivePannel =
            Offer("RevivePanel", "WATCH A SHORT VIDEO TO FILL YOUR HEALTH BAR",
                  {"ReviveWatchButton", "Watch", [](GameplayManger& m) { m.RewardForHealth(); }},
                  {"ReviveNoButton", "No thanks", [](GameplayManger& m) { m.WatchVideoNO(); }});
        // The continue offer stays until the video completes (the revive closes it) or the
        // player gives up.
        gm.ContinuePanel =
            Offer("ContinuePanel", "CONTINUE?",
                  {"ContinueWatchButton", "Watch video",
                   [](GameplayManger& m) { m.RewardforContinue(); }},
                  {"ContinueNoButton", "Give up", [](GameplayManger& m) { m.GameFail(); }});
        gm.FailPanel = Offer("FailPanel", "MISSION FAILED",
                             {"FailRetryButton", "Retry", [](GameplayManger& m) { m.Retry(); }},
                             {"FailHomeButton", "Home", [](GameplayManger& m) { m.Home(); }});
        // A failed run is where the play-side interstitial and medium rectangle go.
        gm.FailPanel->add_component_with<PauseAd>([&](PauseAd& p) {
            p.adLoadingImage = AdLoading("AdLoadingImage", gm.FailPanel.get());
        });
        CrossPromoSlots::AddRectangleSlot(scene, gm.FailPanel.get());
    }

    void ObjectivePanel() {
        // The objective is a reminder, not a dialog: play goes on around it.
        wp::GameObject* objective = Panel("ObjectivePanel", "OBJECTIVE", wp::UiBlock::Inside);
        gm.ObjectiveMessage = Text("ObjectiveMessage", objective, {0.5f, 0.5f}, {0, -20},
                                   "Hunt, eat and drink to survive the waves");
        Button("ObjectiveCloseButton", objective, {0.5f, 0.5f}, {0, 100}, "OK",
               [](GameplayManger& m) { m.objectivclose(); });
        gm.Objectivepanel = objective;
    }

    void WinPanel() {
        // The win pays its 100 coins as the player leaves the panel, whichever way: each of
        // these buttons leaves the scene, so a win pays once.
        wp::GameObject* win = Panel("WinPanel");
        auto* complete = win->add_component<LevelComplete>();
        // The panel titles itself as it opens: after the last level it is the campaign's end.
        complete->title = Title("WinPanelTitle", win, "MISSION PASSED");
        complete->levelCount =
            static_cast<int>(std::max<int64_t>(1, LevelLoader::ShippedLevelCount()));
        complete->campaignLine =
            Node("WinCampaignLine", win, {0.5f, 0.5f}, {0, -95}, {600, 36}, false)
                ->add_component<wp::TextWidget>(LevelComplete::kCampaignLine);
        // A won level is the break between two levels: an interstitial as the panel opens, and
        // a medium rectangle beside it while it stands. The panel's buttons stay for after the
        // interstitial; no other full-screen ad comes with the win (the in-play ad timer
        // counts game time, which the panel stops).
        win->add_component<ShowInterOnEnable>();
        win->add_component<ShowMRec>();
        gm.wincoin = Text("WinCoins", win, {0.5f, 0.5f}, {0, -40}, "YOU GOT 100 COINS");
        gm.watchVideo = Button("DoubleRewardButton", win, {0.5f, 0.5f}, {0, 30}, "Double it",
                               [](GameplayManger& m) { m.DoubleReward(); });
        Button("WinReplayButton", win, {0.5f, 0.5f}, {-190, 100}, "Replay",
               [complete](GameplayManger& m) {
                   m.missionpassed();
                   complete->Restart();
               });
        Button("WinHomeButton", win, {0.5f, 0.5f}, {0, 100}, "Home", [](GameplayManger& m) {
            m.missionpassed();
            m.Home();
        });
        complete->nextButton = Button("WinNextButton", win, {0.5f, 0.5f}, {190, 100}, "Next",
                                      [complete](GameplayManger& m) {
                                          m.missionpassed();
                                          complete->Next();
                                      });
        gm.winpannel = win;
    }

    void AdDialogPanel() {
        // The ad timer opens the dialog with its close button hidden. Continue shows the ad
        // loading panel, whose ad step asks for the play-side interstitial and then gives the
        // close button back in place of Continue: the player can always close the dialog. The
        // message is the dialog's `adpannel`: it goes 5 s after the ad step and comes back with
        // the next opening.
        wp::GameObject* dialog = Panel("AdDialog");
        auto* ad_dialog = dialog->add_component<AdDialog>();
        ad_dialog->adpannel =
            Title("AdDialogMessage", dialog, "A SHORT AD WILL PLAY")->game_object();
        ad_dialog->ContinueBtn =
            Button("AdDialogContinue", dialog, {0.5f, 0.5f}, {0, 80}, "Continue",
                   [ad_dialog](GameplayManger&) { ad_dialog->AdTime(); })
                ->game_object();
        wp::ButtonWidget* close = Button("AdDialogClose", dialog, {0.5f, 0.5f}, {250, -160}, "X",
                                         [dialog](GameplayManger&) { dialog->set_active(false); });
        ad_dialog->close = close->game_object();
        wp::GameObject* loading = AdLoading("AdsLoadingPanel", dialog);
        loading->add_component<ads>();
        ad_dialog->adsloadingPanel = loading;
        gm.CLOSE = close->game_object();
        gm.adDialog = dialog;
    }

    // The minimap, the buttons' click and the offers' rewards.
    void Extras() {
        AddMinimap(scene, canvas);

        gm.BtnClick = canvas->add_component_with<wp::AudioSource>([](wp::AudioSource& a) {
            a.clip = {"button_click", 0.1};
        });

        // The revive, continue and double-reward offers are paid by a dispatcher of the play
        // scene, subscribed while the scene is open.
        gm.game_object()->add_component<GpRewardHandler>();
    }
};

}  // namespace

void PlaceOnLayer(wp::GameObject& widget, int layer, wp::UiBlock block) {
    auto* layout = widget.get_component<wp::UiLayout>();
    layout->draw_layer = layer;
    layout->block = block;
    // Banners wait under every panel and dialog, so that none shows half covered.
    if (layer >= kPanelLayer) layout->hides_layers_from = kBannerLayer;
}

void BuildHud(wp::Scene& scene, GameplayManger& gm) {
    HudBuilder h{scene, gm, scene.create_object("Canvas")};
    h.Bars();
    h.Messages();
    h.ActionButtons();
    h.EatAndDrink();
    h.CornerButtons();
    h.PausePanel();
    h.Offers();
    h.ObjectivePanel();
    h.WinPanel();
    h.AdDialogPanel();
    h.Extras();
}

}  // namespace GamePlayParts
