/*
 * Ties the shared rotation to the rectangle slot's switch and handler, and to the other slot's
 * cached descriptor.
 */
#include "crosspromo/RandomActivationRectangle.h"

#include "ads/RemoteConfig_Script.h"
#include "crosspromo/MoreAppsHandlerRectangle.h"
#include "crosspromo/UtilsNativeAds.h"

std::string RandomActivationRectangle::OtherVariantDescriptorPath() const {
    return UtilsNativeAds::GetSettingsFilePath();
}

bool RandomActivationRectangle::SwitchedOff() const {
    return RemoteConfig_Script::Instance && RemoteConfig_Script::Instance->disableLandscapeCP;
}

void RandomActivationRectangle::RefreshSlot() {
    // Without a handler this refresh does nothing; Instance is tested again on the next call.
    if (MoreAppsHandlerRectangle::Instance)
        start_routine(MoreAppsHandlerRectangle::Instance->updateUI(false, masControllerRectangle));
}
