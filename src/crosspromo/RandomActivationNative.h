// RandomActivationNative: the rotation of the native-ad-style cross-promotion slot (see
// SlotRotation). It runs only once the rectangle slot's descriptor is cached, and
// "disableNativeCP" from remote configuration takes the slot away.
#pragma once

#include "crosspromo/MoreAppsScrollControllerNativeAds.h"
#include "crosspromo/SlotRotation.h"
#include "platform/engine/handle.h"

class RandomActivationNative : public SlotRotation {
public:
    // The slot's list; it places its entries under this component's object.
    wp::Handle<MoreAppsScrollControllerNativeAds> masControllerNative;

protected:
    std::string OtherVariantDescriptorPath() const override;
    bool SwitchedOff() const override;
    void RefreshSlot() override;
};
