// MoreAppsScrollControllerNativeAds: the list of the native-ad-style cross-promotion slot.
// Its entries (ItemViewNativeAds) cover the slot; see SingleSlotList.
#pragma once

#include "crosspromo/SingleSlotList.h"
#include "platform/engine/handle.h"

class MoreAppsScrollControllerNativeAds : public SingleSlotList {
public:
    // Kept from the scrolling list's shape; entries go under the list's own object.
    wp::Handle<wp::GameObject> _fitter;

protected:
    EntryWidgets WidgetsOf(const wp::GameObject& entry) const override;
    // "SamePackageName" when the running app is left out; added ids are not logged.
    void LogSkippedOwnApp() const override;
};
