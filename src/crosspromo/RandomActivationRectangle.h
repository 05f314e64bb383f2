// RandomActivationRectangle: the rotation of the rectangle cross-promotion slot (see
// SlotRotation). It runs only once the native-ad-style slot's descriptor is cached, and
// "disableLandscapeCP" from remote configuration takes the slot away.
#pragma once

#include "crosspromo/MoreAppsScrollControllerRectangle.h"
#include "crosspromo/SlotRotation.h"
#include "platform/engine/handle.h"

class RandomActivationRectangle : public SlotRotation {
public:
    // The slot's list; it places its entries under this component's object.
    wp::Handle<MoreAppsScrollControllerRectangle> masControllerRectangle;

protected:
    std::string OtherVariantDescriptorPath() const override;
    bool SwitchedOff() const override;
    void RefreshSlot() override;
};
