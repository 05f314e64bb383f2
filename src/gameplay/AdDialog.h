// The in-play ad dialog that the ad timer of GameplayManger opens (with its close button
// hidden). Its continue button leads to AdTime(), which shows the ad loading panel; the ad
// step on that panel (`ads`) asks for the interstitial and then gives the dialog its close
// button back, so the player can always close it, whether or not an ad was shown.
#pragma once

#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/engine/static_ref.h"

class AdDialog : public wp::Component {
public:
    static wp::StaticRef<AdDialog> instance;  // last created wins

    wp::Handle<wp::GameObject> ContinueBtn;  // leads to the ad (AdTime)
    wp::Handle<wp::GameObject> close;  // closes the dialog
    wp::Handle<wp::GameObject> adsloadingPanel;  // "ad loading"; carries the ad step `ads`
    // The dialog's message; Delaypannel hides it once the ad step is over, and each opening
    // of the dialog shows it again.
    wp::Handle<wp::GameObject> adpannel;

    void awake() override;
    // Shows ContinueBtn and the message; the loading panel waits for the continue button.
    void on_enable() override;
    // Play runs again (GameplayManger::LetPlayRun), unless a panel that stops it stands.
    // While the dialog stands play is stopped: it is one of those panels.
    void on_disable() override;

    // Bound to ContinueBtn: the line "ad time"; shows adsloadingPanel.
    void AdTime();
    // Called by the ad step: Delaypannel() 5 s of game time later.
    void pannelOff();
    // Hides adpannel.
    void Delaypannel();

    // The ad step's two steps on the dialog made last (InPlayAdDialog, installed when a
    // dialog is made): its close button hidden while the step runs; then pannelOff, the
    // close button back and ContinueBtn hidden.
    static void HideCloseForAdStep();
    static void EndAdStep();
};
