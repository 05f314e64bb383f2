// MoreAppsHandlerRectangle: the catalogue of the rectangle cross-promotion slot, with its own
// cache files (UtilsRectangle) and built-in entries (ItemLoaderRectangle on the same object);
// see SingleSlotHandler for what it does. RandomActivationRectangle refreshes the slot
// through Instance.
#pragma once

#include "crosspromo/AppItem.h"
#include "crosspromo/ItemContainer.h"
#include "crosspromo/MoreAppsScrollControllerRectangle.h"
#include "crosspromo/SingleSlotHandler.h"
#include "platform/engine/static_ref.h"

// The slot's entry record has the catalogue's shape.
using AppItemRectangle = AppItem;

class MoreAppsHandlerRectangle : public SingleSlotHandler {
public:
    using ItemContainer = ::ItemContainer;

    static wp::StaticRef<MoreAppsHandlerRectangle> Instance;  // the last one created
    // Kept from the catalogue's handler; nothing in this placement sets or reads it.
    static bool _updatesChecked;

    MoreAppsHandlerRectangle();
    void awake() override;

    // One slot refresh into `scrollViewController`; `forceReplace` is not used.
    wp::Routine updateUI(bool forceReplace,
                         const wp::Handle<MoreAppsScrollControllerRectangle>& scrollViewController);

protected:
    BuiltIns BuiltInEntries() const override;
    std::shared_ptr<const wp::Sprite> IconSprite(int index) const override;
};
