#include "gameplay/GameplayManger.h"

#include <stdexcept>

#include "ads/MaxAdManager.h"
#include "core/CoinPurse.h"
#include "core/MenuEntry.h"
#include "core/PlayRun.h"
#include "core/PlayerDataController.h"
#include "core/SceneTable.h"
#include "gameplay/GpRewardHandler.h"
#include "gameplay/PlayerManager.h"
#include "gameplay/WholeNumber.h"
#include "gameplay/WolfAttactController.h"
#include "platform/actors/character_controller.h"
#include "platform/engine/engine.h"
#include "platform/store/debug_log.h"
#include "platform/ui/scene_loader.h"
#include "platform/ui/ui_screen.h"

wp::StaticRef<GameplayManger> GameplayManger::Instance;
int GameplayManger::adTime = 60;
int GameplayManger::tTime = 0;

namespace {

const bool kRegistered = [] {
    wp::on_reset_statics([] {
        GameplayManger::adTime = 60;
        GameplayManger::tTime = 0;
    });
    return true;
}();

void AddFill(wp::ImageWidget& image, float amount) {
    image.set_fill_amount(image.fill_amount() + amount);
}

}  // namespace

void GameplayManger::Show(const wp::Handle<wp::GameObject>& object, bool visible) {
    object->set_active(visible);
}

// Start of play -----------------------------------------------------------------------------

void GameplayManger::awake() {
    Instance = this;
    PlayRun::SetRule(&SettleRunningPlay);
}

void GameplayManger::on_enable() {
    wp::log("gamplay manager");
    MenuEntry::dailyRewardDialog = true;
    start_routine(ThirstRoutine());
    // A settings text that is not a whole number stops here, with one error line: the
    // scene then plays without in-play ads and adTime keeps its value.
    const std::string& interval = MaxAdManager::Instance->_gamePlayAdTimeString;
    adTime = WholeNumber::Parse(interval);
    start_routine(AdTimer());
}

void GameplayManger::start() {
    wp::log("player manager");
    MaxAdManager::Instance->GPInvokeBanner();
    if (wp::CharacterController* character = Character()) {
        character->on_health_changed.add(this, &GameplayManger::ShowPlayerHealth);
        ShowPlayerHealth();
    }
}

void GameplayManger::ShowPlayerHealth() {
    const wp::CharacterController* character = Character();
    if (character != nullptr && character->max_health > 0)
        healthfill->set_fill_amount(character->health() / character->max_health);
}

void GameplayManger::AddPlayerHealth(float fill) {
    wp::CharacterController* character = Character();
    if (character == nullptr) {
        AddFill(*healthfill, fill);  // no character in play: the bar alone
        return;
    }
    if (!character->is_dead()) character->add_health(fill * character->max_health);
}

// Each pass of the loop is one run of the thirst step; HealthBar() starts another loop
// beside this one.
wp::Routine GameplayManger::ThirstRoutine() {
    for (;;) {
        co_await wp::wait_seconds(1.8);
        AddFill(*thirstFill, -0.01f);
        // A hundred float hundredths leave a residue of about 1e-7 above zero: a full bar
        // must empty in exactly 100 steps (180 s), so the residue counts as empty.
        if (thirstFill->fill_amount() < 1e-5f) thirstFill->set_fill_amount(0);
        if (thirstFill->fill_amount() <= 0) {
            Show(waterPannel, true);
            wp::log("water become too low");
        } else {
            Show(waterPannel, false);
        }
    }
}

// Counts whole seconds of game time until the interval is over; ShowGameAd() then starts
// the next run.
wp::Routine GameplayManger::AdTimer() {
    for (;;) {
        co_await wp::wait_seconds(1);
        tTime += 1;
        if (tTime > adTime) {
            wp::log("in game ad called");
            ShowGameAd();
            co_return;
        }
    }
}

// Eating and drinking progress, every frame ------------------------------------------------

void GameplayManger::update() {
    const float step = 1.0f / waitTime * wp::Engine::current().delta_time();
    if (coolingDown) {
        WolfAttactController::instance->Eat_True();
        AddFill(*eatfillicon, step);
        AddPlayerHealth(step);
        if (eatfillicon->fill_amount() >= 0.98f) {
            WolfAttactController::instance->Eat_False();
            ResetEating();
        }
    }
    if (watercooldown) {
        WolfAttactController::instance->Eat_True();
        AddFill(*fillIcon, step);
        AddFill(*thirstFill, step);
        if (fillIcon->fill_amount() >= 0.97f || thirstFill->fill_amount() >= 0.97f) {
            WolfAttactController::instance->Eat_False();
            ResetDrinking();
        }
    }
}

// Panels and play ----------------------------------------------------------------------------

// One bit per standing panel, so that a change from one stopping panel to another shows.
int GameplayManger::PanelsStoppingPlay() const {
    int standing = 0;
    int bit = 1;
    for (const auto* panel :
         {&PausePanel, &reveivePannel, &ContinuePanel, &FailPanel, &winpannel, &adDialog}) {
        if (*panel && (*panel)->active_self()) standing |= bit;
        bit <<= 1;
    }
    return standing;
}

wp::CharacterController* GameplayManger::Character() {
    if (!PlayerManager::Instance || !PlayerManager::Instance->CurrentPlayer) return nullptr;
    return PlayerManager::Instance->CurrentPlayer->get_component<wp::CharacterController>();
}

void GameplayManger::SettlePlay() {
    const wp::CharacterController* character = Character();
    if (ContinuePanel && ContinuePanel->active_self() && character != nullptr &&
        !character->is_dead())
        Show(ContinuePanel, false);
    settledPanels = PanelsStoppingPlay();
    wp::Engine::current().set_time_scale(settledPanels != 0 ? 0 : 1);
}

void GameplayManger::LetPlayRun() {
    PlayRun::LetPlayRun();
}

bool GameplayManger::SettleRunningPlay() {
    // A closing scene's panels no longer count: a Retry or Home already set the time scale
    // to 1 for the next scene, which must not open paused.
    if (!Instance.alive() || !Instance->is_running() || wp::Engine::current().tearing_down())
        return false;
    Instance->SettlePlay();
    return true;
}

// The wave manager opens the win panel itself; other components may open or close panels
// too. Only a change is settled, so a time scale that another component set while the
// panels stay as they are (an interstitial on screen) is left alone.
void GameplayManger::late_update() {
    if (adDialogWaiting && !wp::modal_shown(wp::Engine::current())) OpenAdDialog();
    if (PanelsStoppingPlay() != settledPanels) SettlePlay();
}

// Panels and flow ----------------------------------------------------------------------------

void GameplayManger::GamePause() {
    Show(PausePanel, true);
    SettlePlay();
}

void GameplayManger::Resume() {
    Show(PausePanel, false);
    SettlePlay();
}

void GameplayManger::Retry() {
    wp::Engine::current().set_time_scale(1);
    wp::SceneLoader::load_through_active(SceneTable::GamePlay);
}

void GameplayManger::Home() {
    wp::Engine::current().set_time_scale(1);
    tTime = 0;
    wp::SceneLoader::load_through_active(SceneTable::MainMenu);
}

void GameplayManger::restart() {
    Home();
}

void GameplayManger::PlayerHealth() {
    // The fail and win panels end the run: a revive offer behind them would sell a video
    // for nothing.
    for (const auto* ended : {&FailPanel, &winpannel})
        if (*ended && (*ended)->active_self()) return;
    Show(reveivePannel, true);
    SettlePlay();
}

void GameplayManger::RewardForHealth() {
    GpRewardHandler::RewardType = GpRewardHandler::RewardAdType::Rewarad_playerHealth;
    MaxAdManager::Instance->ShowRewardedAd();
    PlayerManager::Instance->Continuegame();
}

void GameplayManger::watched_videoForHealth() {
    wp::log("watch video for health");
    Show(reveivePannel, false);
    PlayerManager::Instance->Continuegame();
}

void GameplayManger::WatchVideoNO() {
    wp::AudioSource::set_master_volume(1);
    Show(reveivePannel, false);
    SettlePlay();
}

void GameplayManger::RewardforContinue() {
    GpRewardHandler::RewardType = GpRewardHandler::RewardAdType::Reward_ContinueGame;
    MaxAdManager::Instance->ShowRewardedAd();
}

// The offer stays open until the video completes (the reward dispatcher then restores the
// character, and the revive closes it) or the player gives up: with no video to show, the
// player still has both buttons.
void GameplayManger::GameOver() {
    Show(ContinuePanel, true);
    SettlePlay();
}

void GameplayManger::GameFail() {
    Show(ContinuePanel, false);
    Show(FailPanel, true);
    SettlePlay();
}

void GameplayManger::objectiveopen() {
    wp::log("objective1");
    Show(Objectivepanel, true);
}

void GameplayManger::objectivclose() {
    wp::log("objective1");
    Show(Objectivepanel, false);
}

void GameplayManger::Resettime() {
    SettlePlay();
}

void GameplayManger::BtnClik() {
    BtnClick->play();
}

// Coins --------------------------------------------------------------------------------------

void GameplayManger::AddCoin(int Coin) {
    CoinPurse::Pay(Coin);
}

void GameplayManger::missionpassed() {
    wp::log("missionpassed");
    // The menu manager of the closed menu scene still pays: AddGold touches only the record.
    CoinPurse::PayThroughMenu(100);
}

// The double reward is paid when the rewarded video completes (the reward dispatcher calls
// Rewarded_Done for Reward_MissionPassed), not also at the press: paying at both would
// give 400 coins for an offer of 200.
void GameplayManger::DoubleReward() {
    wp::log("double reward");
    GpRewardHandler::RewardType = GpRewardHandler::RewardAdType::Reward_MissionPassed;
    MaxAdManager::Instance->ShowRewardedAd();
}

// One offer, one payment. The dispatcher consumes the reward type, so a later completion
// (a network reporting twice, a video another component started) already finds None; the
// flag also holds for a second call from anywhere else.
void GameplayManger::Rewarded_Done() {
    wp::log("double reward");
    watchVideo->set_interactable(false);
    if (doubleRewardPaid) return;
    if (!CoinPurse::PayThroughMenu(200)) return;  // no menu manager in this run: nothing paid
    wincoin->set_text("YOU GOT 200 COINS");
    doubleRewardPaid = true;
}

// Actions ------------------------------------------------------------------------------------

void GameplayManger::attack1() {
    wp::log("attack1");
    WolfAttactController::instance->WolfAttack1();
    Show(starch, true);
    invoke("HideStarch", 0.5, [this] { Show(starch, false); });
}

void GameplayManger::attack2() {
    wp::log("attack2");
    WolfAttactController::instance->WolfAttack2();
    Show(attacking, true);
    invoke("HideAttacking", 0.5, [this] { Show(attacking, false); });
}

void GameplayManger::jump1() {
    wp::log("jump");
    WolfAttactController::instance->Jump();
}

// A button press cannot be held on every front end, so the sprint button switches sprinting
// on and off. The switch is the controller's own: the front ends replace its input every
// frame.
void GameplayManger::Sprint() {
    wp::log("sprint");
    wp::CharacterController* controller = Character();
    if (controller == nullptr) return;
    controller->set_sprint_switch(!controller->sprint_switch());
}

void GameplayManger::Eat() {
    wp::log("Eat");
    WolfAttactController::instance->Eat_True();
}

void GameplayManger::Drink() {
    wp::log("Eat");
    WolfAttactController::instance->Eat_True();
    watercooldown = true;
}

void GameplayManger::ResetEating() {
    WolfAttactController::instance->Eat_False();
    eatfillicon->set_fill_amount(0);
    Show(Btn_eat, false);
}

void GameplayManger::ResetDrinking() {
    wp::log("reset drinking");
    watercooldown = false;
    fillIcon->set_fill_amount(0);
    water->game_object()->set_active(false);
}

// Ads and thirst -----------------------------------------------------------------------------

void GameplayManger::ShowGameAd() {
    tTime = 0;
    start_routine(AdTimer());
    adDialogWaiting = true;
    if (!wp::modal_shown(wp::Engine::current())) OpenAdDialog();
}

void GameplayManger::OpenAdDialog() {
    adDialogWaiting = false;
    Show(adDialog, true);
    Show(CLOSE, false);
    SettlePlay();
}

void GameplayManger::ShowAd() {
    tTime = 0;
    Show(adDialog, true);
}

void GameplayManger::StopGPAd() {
    tTime = 0;
}

void GameplayManger::HealthBar() {
    start_routine(ThirstRoutine());
}
