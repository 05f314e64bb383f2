// The hub of play: the survival HUD (thirst and health bars, the eating and drinking
// rings), the panels of play, the in-play ad timer, coin payments and the action buttons.
// Every other play-side component reaches the HUD through GameplayManger::Instance.
#pragma once

#include <string>
#include <vector>

#include "platform/actors/audio_source.h"
#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/engine/routine.h"
#include "platform/engine/static_ref.h"
#include "platform/ui/button_widget.h"
#include "platform/ui/image_widget.h"
#include "platform/ui/text_widget.h"

namespace wp {
class CharacterController;
}

class GameplayManger : public wp::Component {
public:
    static wp::StaticRef<GameplayManger> Instance;
    // Seconds of play between in-play ad dialogs, minus one; set from the ad settings
    // each time the manager is enabled.
    static int adTime;
    // Seconds counted by the ad timer since its last reset; outlives the scene.
    static int tTime;

    // Seconds a ring or bar takes to fill from 0 to 1 while eating or drinking.
    float waitTime = 30;
    bool coolingDown = false;  // eating in progress
    bool watercooldown = false;  // drinking in progress

    wp::Handle<wp::ImageWidget> thirstFill;  // 1 = not thirsty
    // The character's health over its maximum; 0.98 or more counts as full.
    wp::Handle<wp::ImageWidget> healthfill;
    wp::Handle<wp::ImageWidget> eatfillicon;  // ring of the eat button
    wp::Handle<wp::ImageWidget> fillIcon;  // ring of the drink button
    wp::Handle<wp::GameObject> Btn_eat;
    wp::Handle<wp::ButtonWidget> water;  // the drink button
    wp::Handle<wp::GameObject> waterPannel;  // low-water warning
    wp::Handle<wp::GameObject> PausePanel;
    wp::Handle<wp::GameObject> reveivePannel;  // revive offer
    wp::Handle<wp::GameObject> ContinuePanel;
    wp::Handle<wp::GameObject> FailPanel;
    wp::Handle<wp::GameObject> Objectivepanel;
    wp::Handle<wp::TextWidget> ObjectiveMessage;
    wp::Handle<wp::TextWidget> objectivetext;  // one-line objective on the HUD
    wp::Handle<wp::GameObject> winpannel;
    wp::Handle<wp::TextWidget> wincoin;
    wp::Handle<wp::ButtonWidget> watchVideo;  // double-reward button of the win panel
    wp::Handle<wp::GameObject> adDialog;
    wp::Handle<wp::GameObject> CLOSE;
    wp::Handle<wp::TextWidget> waveStatus;
    wp::Handle<wp::TextWidget> message;
    wp::Handle<wp::GameObject> wavestatusimg;
    wp::Handle<wp::GameObject> wavemessageimg;
    wp::Handle<wp::GameObject> gamelevelmanager;
    wp::Handle<wp::GameObject> eatingEnemy;  // the carcass being eaten
    std::vector<wp::Handle<wp::ButtonWidget>> gameplaybutton;  // locked while an action plays
    wp::Handle<wp::GameObject> starch;  // effect of the first attack
    wp::Handle<wp::GameObject> attacking;  // effect of the second attack
    wp::Handle<wp::AudioSource> BtnClick;

    void awake() override;
    void on_enable() override;
    void start() override;
    void update() override;
    // Settles play when another component opened or closed a panel during the frame.
    void late_update() override;

    // The one rule between the panels and play, applied after every change of a panel:
    //  - the continue offer stands only over a dead character (a revive closes it);
    //  - play stops (time scale 0) while the pause panel, the revive offer, the continue
    //    offer, the fail panel, the win panel or the in-play ad dialog stands, and runs
    //    (time scale 1) when none does: nothing attacks the character while a dialog
    //    covers the view. The objective panel lets play run.
    // Panels may stand over one another; closing one leaves play stopped while another
    // that stops it still stands.
    void SettlePlay();
    // For components that set the time scale themselves (the in-play ad dialog and its ad
    // step): play runs again unless a panel that stops it stands. The rule above decides
    // while a play scene's manager runs; without one (or while its scene closes) the time
    // scale is 1.
    // The rule is installed as PlayRun's when the manager is made, so that the components
    // below play (the ad panels) reach it there.
    static void LetPlayRun();

    // Panels and flow.
    void GamePause();
    void Resume();
    void Retry();
    void Home();
    void restart();
    void PlayerHealth();
    void RewardForHealth();
    void watched_videoForHealth();
    void WatchVideoNO();
    void RewardforContinue();
    void GameOver();
    void GameFail();
    void objectiveopen();
    void objectivclose();
    void Resettime();
    void BtnClik();

    // Coins.
    void AddCoin(int Coin);
    void missionpassed();
    void DoubleReward();
    void Rewarded_Done();

    // Actions.
    void attack1();
    void attack2();
    void jump1();
    // Switches the character between walking and sprinting.
    void Sprint();
    void Eat();
    void Drink();
    void ResetEating();
    void ResetDrinking();
    // Eating: raises the character's health by `fill` of a full bar (the bar follows). A
    // dead character is not raised; only the revive reward brings it back.
    void AddPlayerHealth(float fill);

    // Ads and thirst. The ad timer's dialog comes one at a time: while another modal
    // dialog stands (the quest dialog, a panel, a cut scene) it waits, and opens in the
    // first frame that none does.
    void ShowGameAd();
    void ShowAd();
    void StopGPAd();
    void HealthBar();

private:
    bool doubleRewardPaid = false;  // the win panel's offer pays once per scene
    int settledPanels = 0;  // the panels that stop play, as SettlePlay last found them
    bool adDialogWaiting = false;  // the ad timer fired while another dialog stood

    void OpenAdDialog();
    // PlayRun's rule: settles play while this scene's manager runs.
    static bool SettleRunningPlay();

    int PanelsStoppingPlay() const;
    // The character's controller, or nullptr before the character is placed.
    static wp::CharacterController* Character();

    wp::Routine ThirstRoutine();
    wp::Routine AdTimer();
    static void Show(const wp::Handle<wp::GameObject>& object, bool visible);

    // The bar shows the controller's health: strikes lower it, eating and the revive
    // reward raise it.
    void ShowPlayerHealth();
};
