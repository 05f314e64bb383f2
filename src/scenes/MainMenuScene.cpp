#include <string>

#include <glm/gtc/quaternion.hpp>

#include "ads/ShowMRec.h"
#include "core/PlayerData.h"
#include "core/PlayerDataController.h"
#include "gameplay/GpRewardHandler.h"
#include "menu/DailyRewardScript.h"
#include "menu/LevelUnlocker.h"
#include "menu/MmenuManager.h"
#include "platform/actors/animator.h"
#include "platform/actors/audio_source.h"
#include "platform/engine/scene.h"
#include "platform/engine/visual.h"
#include "platform/ui/button_widget.h"
#include "platform/ui/image_widget.h"
#include "platform/ui/scene_loader.h"
#include "platform/ui/text_widget.h"
#include "platform/ui/ui_layout.h"
#include "scenes/CrossPromoSlots.h"
#include "scenes/GamePlayParts.h"
#include "scenes/GameScenes.h"
#include "scenes/LevelData.h"
#include "scenes/MainMenuParts.h"

namespace GameScenes {
namespace {

using Menu = MmenuManager::MenuNames;
using SubMenu = MmenuManager::SubMenuNames;

const glm::vec4 kGold{1.0f, 0.8f, 0.2f, 1.0f};
const glm::vec4 kGrey{0.45f, 0.45f, 0.45f, 1.0f};
const glm::vec4 kGreen{0.25f, 0.62f, 0.3f, 1.0f};
// The back buttons' place and size at the top left: below the band a top banner takes and
// above the tallest pop-up (the daily rewards', whose top is at 105).
constexpr glm::vec2 kBackButtonSize{140, 44};
constexpr glm::vec2 kBackButtonAt{90, GamePlayParts::kTopAdBand + kBackButtonSize.y / 2 + 1};

void AddShape(wp::GameObject& object, wp::VisualShape shape, glm::vec3 size, glm::vec4 color,
              glm::vec4 accent = {0.2f, 0.2f, 0.2f, 1.0f}) {
    GamePlayParts::AddVisual(object, static_cast<int>(shape), size, color, accent);
}

// The backdrop every menu stands on: a meadow, the character stand's surroundings and a
// pack of animals that decorates the main menu only.
void BuildBackdrop(wp::Scene& scene, MmenuManager& menu) {
    wp::GameObject* ground = scene.create_object("Ground");
    ground->transform().set_position({0, -0.05f, 0});
    AddShape(*ground, wp::VisualShape::Plane, {80, 0.1f, 80}, {0.33f, 0.52f, 0.26f, 1});

    wp::GameObject* animals = scene.create_object("Animals");
    struct Decoration {
        const char* name;
        glm::vec3 position;
        float yaw;  // [Units: degrees]
        glm::vec3 size;
        glm::vec4 color;
    };
    const Decoration pack[] = {
        {"GreyWolf", {-2.6f, 0, 0.6f}, 35, {0.6f, 0.8f, 1.5f}, {0.55f, 0.55f, 0.58f, 1}},
        {"BlackWolf", {2.4f, 0, 1.2f}, -40, {0.62f, 0.82f, 1.55f}, {0.18f, 0.18f, 0.2f, 1}},
        {"BrownBear", {0.2f, 0, 3.5f}, 180, {1.1f, 1.2f, 2.0f}, {0.42f, 0.28f, 0.16f, 1}},
    };
    for (const Decoration& d : pack) {
        wp::GameObject* a = scene.create_object(d.name, animals);
        a->transform().set_position(d.position);
        a->transform().set_rotation(glm::angleAxis(glm::radians(d.yaw), glm::vec3(0, 1, 0)));
        AddShape(*a, wp::VisualShape::Quadruped, d.size, d.color);
        a->add_component<wp::Animator>();  // standing: an animal without one lies as a carcass
    }
    menu.Animals = animals;
}

wp::GameObject* BuildMenuCamera(wp::Scene& scene) {
    wp::GameObject* camera = scene.create_object("MenuCamera");
    camera->set_tag("MainCamera");
    const glm::vec3 position{0, 2.2f, -8};
    camera->transform().set_position(position);
    camera->transform().set_rotation(
        glm::quatLookAtLH(glm::normalize(glm::vec3(0, 0.6f, 0) - position), glm::vec3(0, 1, 0)));
    return camera;
}

wp::GameObject* BuildMainPanel(const MenuUi& ui, MmenuManager& menu, wp::GameObject* rateDialog) {
    wp::GameObject* panel = ui.Node("MainMenuPanel", nullptr, {0.5f, 0.5f}, {0, 0}, {1280, 720});
    ui.Text("Title", panel, {0.5f, 0}, {0, 90}, "WILDPAW", {600, 70});
    ui.Text("Subtitle", panel, {0.5f, 0}, {0, 140}, "Hunt. Eat. Drink. Survive.", {600, 36});
    ui.Button("PlayButton", panel, {0.5f, 1}, {0, -150}, "Play", [&menu] { menu.StartMenuDrive(); },
              {260, 76});
    ui.Button("FreeCoinsButton", panel, {0, 0.5f}, {150, -80}, "Free coins",
              [&menu] { menu.AddfreeCoin(); });
    wp::ButtonWidget* daily = ui.Button("DailyRewardButton", panel, {0, 0.5f}, {150, 0},
                                        "Daily reward", [&menu] { menu.opendailyReward(); });
    // The mark of a waiting reward, which the daily-reward script shows and hides.
    wp::ImageWidget* badge =
        ui.Image("DailyRewardBadge", daily->game_object(), {0, 0.5f}, {238, -22}, {30, 30}, kGold);
    badge->game_object()->add_component<wp::TextWidget>("!");
    badge->game_object()->set_active(false);
    ui.Button("WatchAndEarnButton", panel, {0, 0.5f}, {150, 80}, "Watch & earn",
              [&menu] { menu.Watchvideo(); });
    ui.Button("RateUsButton", panel, {1, 0.5f}, {-150, -80}, "Rate us", [rateDialog] {
        if (rateDialog != nullptr) rateDialog->set_active(true);
    });
    ui.Button("MoreGamesButton", panel, {1, 0.5f}, {-150, 0}, "More games",
              [&menu] { menu.MoreGames(); });
    ui.Button("PrivacyButton", panel, {1, 0.5f}, {-150, 80}, "Privacy",
              [&menu] { menu.PrivacyOpen(); });
    return panel;
}

// The name a level shows on the map: its file's "name", or its number when the file has
// none or cannot be read (the play scene says why when it is played).
std::string LevelDisplayName(int number) {
    LevelData level;
    std::string error;
    if (LevelLoader::Load(LevelLoader::PathFor(number), level, error) && !level.name.empty())
        return level.name;
    return "Level " + std::to_string(number);
}

// The level map: one button per shipped level with its number and name, a lock marker while
// it is not playable and an open marker once it is, a won ribbon once it is won, a highlight
// for the chosen one, and the play button.
wp::GameObject* BuildLevelMap(const MenuUi& ui, MmenuManager& menu) {
    wp::GameObject* map = ui.Panel("LevelSelection", "CHOOSE A LEVEL", {1100, 560}, 0);
    const int count = static_cast<int>(std::max<int64_t>(1, LevelLoader::ShippedLevelCount()));
    auto* unlocker = map->add_component<LevelUnlocker>();
    const float spacing = 205;
    const float first = -spacing * static_cast<float>(count - 1) / 2;
    for (int i = 0; i < count; ++i) {
        const std::string n = std::to_string(i + 1);
        const glm::vec2 at{first + spacing * static_cast<float>(i), -40};
        wp::ImageWidget* hover = ui.Image("LevelHover" + n, map, {0.5f, 0.5f},
                                          at + glm::vec2(0, 40), {200, 250}, {1, 1, 1, 0.35f});
        hover->game_object()->set_active(false);
        wp::ButtonWidget* button =
            ui.Button("LevelButton" + n, map, {0.5f, 0.5f}, at, "Level " + n,
                      [unlocker, i] { unlocker->LevelButton(i); }, {180, 120});
        ui.Text("LevelName" + n, map, {0.5f, 0.5f}, at + glm::vec2(0, 92), LevelDisplayName(i + 1),
                {190, 60});
        wp::ImageWidget* locked = ui.Image("LevelLocked" + n, map, {0.5f, 0.5f},
                                           at + glm::vec2(0, 145), {120, 30}, kGrey);
        locked->game_object()->add_component<wp::TextWidget>("LOCKED");
        wp::ImageWidget* open =
            ui.Image("LevelOpen" + n, map, {0.5f, 0.5f}, at + glm::vec2(0, 145), {120, 30}, kGold);
        open->game_object()->add_component<wp::TextWidget>("OPEN");
        wp::ImageWidget* won =
            ui.Image("LevelWon" + n, map, {0.5f, 0.5f}, at + glm::vec2(0, -62), {96, 30}, kGreen);
        won->game_object()->add_component<wp::TextWidget>("WON");
        won->game_object()->set_active(false);
        unlocker->LevelBtn.push_back(button);
        unlocker->Stars.push_back(locked->game_object());
        unlocker->goldStars.push_back(open->game_object());
        unlocker->wonMarks.push_back(won->game_object());
        unlocker->hover.push_back(hover->game_object());
    }
    wp::ButtonWidget* play = ui.Button("LevelPlayButton", map, {0.5f, 0.5f}, {0, 215}, "Play",
                                       [&menu] { menu.GotoGameplay(); }, {240, 64});
    play->game_object()->set_active(false);
    unlocker->selectedbtn = play;
    wp::ButtonWidget* back = ui.Button(
        "LevelBackButton", nullptr, {0, 0}, kBackButtonAt, "Back",
        [&menu] { menu.levelselectionclosed(); }, kBackButtonSize);
    back->game_object()->set_active(false);
    menu.backfromlevel = back->game_object();
    menu.levelselection = map;
    return map;
}

wp::GameObject* BuildFreeCoinPopup(const MenuUi& ui, MmenuManager& menu) {
    wp::GameObject* popup = ui.Panel("FreeCoinPopup", "FREE COINS");
    ui.Text("FreeCoinOffer", popup, {0.5f, 0.5f}, {0, -30}, "Watch a video to get 300 coins");
    ui.Button("FreeCoinWatchButton", popup, {0.5f, 0.5f}, {-120, 100}, "Watch",
              [&menu] { menu.RewardedAd_coin(); });
    ui.Button("FreeCoinCloseButton", popup, {0.5f, 0.5f}, {120, 100}, "Close",
              [&menu] { menu.CloseSubMenu(); });
    menu.videoNotReady = MainMenuParts::AddVideoNotReadyNotice(ui, popup, {0, 35});
    return popup;
}

wp::GameObject* BuildExitPopup(const MenuUi& ui, MmenuManager& menu) {
    wp::GameObject* popup = ui.Panel("ExitPopup", "LEAVE THE WILD?", {560, 320});
    // A medium rectangle beside the question while it stands; "Stay" puts the menu's
    // banner back.
    popup->add_component<ShowMRec>();
    ui.Button("ExitYesButton", popup, {0.5f, 0.5f}, {-120, 60}, "Quit", [&menu] { menu.Exit(); });
    ui.Button("ExitNoButton", popup, {0.5f, 0.5f}, {120, 60}, "Stay",
              [&menu] { menu.CloseSubMenu(); });
    return popup;
}

wp::GameObject* BuildPrivacyPanel(const MenuUi& ui, MmenuManager& menu) {
    wp::GameObject* panel = ui.Panel("PrivacyPanel", "PRIVACY", {700, 420}, 2);
    ui.Text("PrivacyText", panel, {0.5f, 0.5f}, {0, -40},
            "Wildpaw keeps your progress on this device. Ads and their reports follow the "
            "policy on our website.",
            {600, 100});
    ui.Button("PrivacyReadButton", panel, {0.5f, 0.5f}, {-130, 120}, "Read policy",
              [&menu] { menu.PrivacyPolicy(); });
    ui.Button("PrivacyCloseButton", panel, {0.5f, 0.5f}, {130, 120}, "Close",
              [&menu] { menu.PrivacyClosed(); });
    menu.privacypolicy = panel;
    return panel;
}

// The overlay over the way to character selection while the menu's interstitial is asked
// for. It takes no clicks of its own and goes after 1 s.
wp::GameObject* BuildAdvertisementOverlay(const MenuUi& ui) {
    wp::GameObject* overlay = ui.Panel("AdvertisementOverlay", "LOADING...", {1280, 720}, 3);
    overlay->get_component<wp::UiLayout>()->block = wp::UiBlock::None;
    return overlay;
}

}  // namespace

wp::ObjectTemplate PlayerDataStoreTemplate() {
    return {"PlayerDataController", [](wp::GameObject& root) {
                root.add_component_with<PlayerData>([](PlayerData& data) {
                    data.PlayerGold = 100;
                    data.PlayerList = PlayerData::GameCharacters();
                });
                root.add_component_with<PlayerDataController>(
                    [&root](PlayerDataController& store) { store.PlayerDataObject = &root; });
            }};
}

// The menus and pop-ups go into the manager's lists in the order of its enumerations. The
// manager's object comes last, active, so that it opens the main menu with every panel in
// place; the parts only keep a reference to it until then.
void BuildMainMenu(wp::Scene& scene) {
    AddSceneLoader(scene);
    wp::GameObject* manager = scene.create_object("MenuManager");
    manager->set_active(false);
    auto* menu = manager->add_component_with<MmenuManager>(
        [](MmenuManager& m) { m.playerdataController = PlayerDataStoreTemplate(); });
    menu->Sfx = manager->add_component_with<wp::AudioSource>([](wp::AudioSource& a) {
        a.clip = {"button_click", 0.1};
    });
    menu->Btnclik = {"button_click", 0.1};
    menu->CoinSound = manager->add_component_with<wp::AudioSource>([](wp::AudioSource& a) {
        a.clip = {"coin", 0.35};
        a.loop = true;
    });
    menu->CoinSound->set_enabled(false);
    // The free-coin offer pays through the menu's own dispatcher.
    manager->add_component<GpRewardHandler>();

    const MenuUi ui{scene, scene.create_object("Canvas")};
    // The character stand and its camera rig come before the menu camera: while the rig is
    // active, it is the first camera and so the view.
    wp::GameObject* characters = MainMenuParts::BuildCharacterSelection(ui, *menu);
    menu->mainmenucam = BuildMenuCamera(scene);
    BuildBackdrop(scene, *menu);

    wp::GameObject* rateDialog = MainMenuParts::BuildRateDialog(ui, *menu);
    menu->menusList = {BuildMainPanel(ui, *menu, rateDialog), characters,
                       ui.Node("LevelSelectionMenu", nullptr, {0.5f, 0.5f}, {0, 0}, {0, 0}, false)};
    CrossPromoSlots::AddNativeSlot(scene, menu->menusList[0].get());
    BuildLevelMap(ui, *menu);
    for (const auto& panel : menu->menusList) panel->set_active(false);

    menu->subMenusList = {
        BuildAdvertisementOverlay(ui),
        BuildFreeCoinPopup(ui, *menu),
        MainMenuParts::BuildDailyRewardPopup(ui, *menu),
        ui.Node("UnusedPopup", nullptr, {0.5f, 0.5f}, {0, 0}, {0, 0}, false),
        MainMenuParts::BuildOutOfCashPopup(ui, *menu),
        BuildExitPopup(ui, *menu),
        MainMenuParts::BuildWatchVideoPopup(ui, *menu),
    };
    for (const auto& panel : menu->subMenusList) panel->set_active(false);
    if (wp::GameObject* daily = scene.find_object("DailyReward"))
        if (auto* script = daily->get_component<DailyRewardScript>())
            script->waitingBadge = scene.find_object("DailyRewardBadge");
    BuildPrivacyPanel(ui, *menu);
    MainMenuParts::BuildMoreAppsPanel(ui, menu->menusList[0]->find_child("MoreGamesButton"));

    // Always in view: the coin counter, and the back button the manager shows and hides.
    wp::ImageWidget* coins =
        ui.Image("CoinCounter", nullptr, {1, 0}, {-130, 95}, {200, 50}, {0, 0, 0, 0.55f});
    ui.Image("CoinIcon", coins->game_object(), {1, 0}, {-205, 95}, {34, 34}, kGold);
    menu->PlayerCoinText =
        ui.Text("CoinText", coins->game_object(), {1, 0}, {-115, 95}, "0", {150, 40});
    menu->backButton = ui.Button(
                             "BackButton", nullptr, {0, 0}, kBackButtonAt, "Back",
                             [menu] { menu->handleBackMenu(); }, kBackButtonSize)
                           ->game_object();
    manager->set_active(true);
}

}  // namespace GameScenes
