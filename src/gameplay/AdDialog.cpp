#include "gameplay/AdDialog.h"

#include "core/InPlayAdDialog.h"
#include "gameplay/GameplayManger.h"
#include "platform/store/debug_log.h"

wp::StaticRef<AdDialog> AdDialog::instance;

void AdDialog::awake() {
    instance = this;
    InPlayAdDialog::Set(&HideCloseForAdStep, &EndAdStep);
}

void AdDialog::HideCloseForAdStep() {
    if (instance) instance->close->set_active(false);
}

void AdDialog::EndAdStep() {
    if (!instance) return;
    AdDialog& dialog = *instance;
    dialog.pannelOff();
    dialog.close->set_active(true);
    dialog.ContinueBtn->set_active(false);
}

// The message hidden by the last opening's Delaypannel comes back, and a loading panel left
// standing by a dialog that was closed in the middle of its ad step waits for the continue
// button again instead of starting the step at once.
void AdDialog::on_enable() {
    if (ContinueBtn) ContinueBtn->set_active(true);
    if (adpannel) adpannel->set_active(true);
    if (adsloadingPanel) adsloadingPanel->set_active(false);
}

// The design sets the time scale to 1 here; in play that is the manager's rule, so a
// dialog closed over the continue offer or the pause panel leaves play stopped.
void AdDialog::on_disable() {
    GameplayManger::LetPlayRun();
}

void AdDialog::AdTime() {
    wp::log("ad time");
    adsloadingPanel->set_active(true);
}

void AdDialog::pannelOff() {
    invoke("Delaypannel", 5, [this] { Delaypannel(); });
}

void AdDialog::Delaypannel() {
    adpannel->set_active(false);
}
