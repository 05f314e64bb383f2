/*
 * Requests the play-side interstitial on each enable, provided the facade is alive.
 */
#include "ads/ShowInterOnEnable.h"

#include "ads/MaxAdManager.h"

void ShowInterOnEnable::on_enable() {
    if (MaxAdManager::Instance.alive()) MaxAdManager::Instance->ShowGamePlayInterstitial();
}
