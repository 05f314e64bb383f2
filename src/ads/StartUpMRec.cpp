/*
 * Schedules the start-up scene's two ad requests by name and hides the medium rectangle on
 * disable.
 */
#include "ads/StartUpMRec.h"

#include <string>

#include "ads/MaxAdManager.h"
#include "platform/store/debug_log.h"

void StartUpMRec::on_enable() {
    invoke("ShowStartUpMRec", MRecDelay, [this] { ShowStartUpMRec(); });
    invoke("ShowAppOpen", AppOpenDelay, [this] { ShowAppOpen(); });
}

void StartUpMRec::on_disable() {
    if (MaxAdManager::Instance.alive()) MaxAdManager::Instance->HideMRec();
}

void StartUpMRec::ShowStartUpMRec() {
    MaxAdManager& facade = *MaxAdManager::Instance;
    wp::log(std::string("enable big banner startup") +
            wp::bool_text(facade.EnableBigBannerStartUp));
    // The flag is read when the delay ends, not when the step is scheduled, so a remote value
    // applied in between still counts.
    if (!facade.EnableBigBannerStartUp) return;
    wp::log("Inside MRec function");
    facade.ShowStarterMrec();
}

void StartUpMRec::ShowAppOpen() {
    MaxAdManager::Instance->ShowAppOpen();
}
