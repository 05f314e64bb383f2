/*
 * Ties the loading image and the ads to the panel's enable and disable.
 */
#include "gameplay/PauseAd.h"

#include "ads/MaxAdManager.h"
#include "ads/ShowMRec.h"

void PauseAd::on_enable() {
    adLoadingImage->set_active(true);
    start_routine(StartAd());
}

// Real time: the panel stops play.
wp::Routine PauseAd::StartAd() {
    co_await wp::wait_real_seconds(1.5);
    adLoadingImage->set_active(false);
    MaxAdManager& facade = *MaxAdManager::Instance;
    // An unset setting skips only the interstitial; the rectangle opens either way.
    if (facade._gpPauseAdString) facade.ShowGamePlayInterstitial();
    ShowMRec::Open();
}

void PauseAd::on_disable() {
    ShowMRec::Close();
}
