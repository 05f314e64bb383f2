#include "ads/ads.h"

#include "ads/MaxAdManager.h"
#include "core/InPlayAdDialog.h"
#include "core/PlayRun.h"
#include "platform/engine/game_object.h"
#include "platform/store/debug_log.h"

// The design sets the time scale to 1: the dialog opened in running play. Here the dialog
// itself stops play (play's rule, through PlayRun), and so does a panel under it.
void ads::on_enable() {
    PlayRun::LetPlayRun();
    start_routine(AdTime());
    InPlayAdDialog::AdStepStarts();
}

wp::Routine ads::AdTime() {
    co_await wp::wait_real_seconds(0.5);
    wp::log("ad time 1");
    MaxAdManager::Instance->ShowGamePlayInterstitial();
    co_await wp::wait_real_seconds(0.2);
    InPlayAdDialog::AdStepEnds();
    game_object()->set_active(false);
}
