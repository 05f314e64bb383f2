/*
 * Gives the shared rotation its three variant answers: which other cache to look for, whether the
 * slot is off, and how to refresh it.
 */
#include "crosspromo/RandomActivationNative.h"

#include "ads/RemoteConfig_Script.h"
#include "crosspromo/MoreAppsHandlerNativeAds.h"
#include "crosspromo/UtilsRectangle.h"

std::string RandomActivationNative::OtherVariantDescriptorPath() const {
    return UtilsRectangle::GetSettingsFilePath();
}

bool RandomActivationNative::SwitchedOff() const {
    // Until the configuration object exists the slot counts as switched on.
    return RemoteConfig_Script::Instance && RemoteConfig_Script::Instance->disableNativeCP;
}

void RandomActivationNative::RefreshSlot() {
    if (MoreAppsHandlerNativeAds::Instance)
        start_routine(MoreAppsHandlerNativeAds::Instance->updateUI(false, masControllerNative));
}
