// MoreAppsHandlerNativeAds: the catalogue of the native-ad-style cross-promotion slot, with
// its own cache files (UtilsNativeAds) and built-in entries (ItemLoaderNativeAds on the same
// object); see SingleSlotHandler for what it does. RandomActivationNative refreshes the slot
// through Instance.
#pragma once

#include "crosspromo/AppItem.h"
#include "crosspromo/ItemContainer.h"
#include "crosspromo/MoreAppsDescriptor.h"
#include "crosspromo/MoreAppsScrollControllerNativeAds.h"
#include "crosspromo/SingleSlotHandler.h"
#include "platform/engine/static_ref.h"

// The slot's records have the catalogue's shapes.
using AppItemNativeAds = AppItem;
using MoreAppsDescriptorNativeAds = MoreAppsDescriptor;
using ItemContainerNativeAds = ItemContainer;

class MoreAppsHandlerNativeAds : public SingleSlotHandler {
public:
    static wp::StaticRef<MoreAppsHandlerNativeAds> Instance;  // the last one created
    // Kept from the catalogue's handler; nothing in this placement sets or reads it.
    static bool _updatesChecked;

    MoreAppsHandlerNativeAds();
    void awake() override;

    // One slot refresh into `scrollViewController`; `forceReplace` is not used.
    wp::Routine updateUI(bool forceReplace,
                         const wp::Handle<MoreAppsScrollControllerNativeAds>& scrollViewController);

protected:
    BuiltIns BuiltInEntries() const override;
    std::shared_ptr<const wp::Sprite> IconSprite(int index) const override;
};
