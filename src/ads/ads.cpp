#include "ads/ads.h"

#include "ads/MaxAdManager.h"
#include "gameplay/AdDialog.h"
#include "gameplay/GameplayManger.h"
#include "platform/engine/game_object.h"
#include "platform/store/debug_log.h"

// The design sets the time scale to 1: the dialog opened in running play. Here the dialog
// itself stops play (GameplayManger::SettlePlay), and so does a panel under it.
void ads::on_enable() {
    GameplayManger::LetPlayRun();
    start_routine(AdTime());
    if (AdDialog::instance) AdDialog::instance->close->set_active(false);
}

wp::Routine ads::AdTime() {
    co_await wp::wait_real_seconds(0.5);
    wp::log("ad time 1");
    MaxAdManager::Instance->ShowGamePlayInterstitial();
    co_await wp::wait_real_seconds(0.2);
    if (AdDialog::instance) {
        AdDialog& dialog = *AdDialog::instance;
        dialog.pannelOff();
        dialog.close->set_active(true);
        dialog.ContinueBtn->set_active(false);
    }
    game_object()->set_active(false);
}
