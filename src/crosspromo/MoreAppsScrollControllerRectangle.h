// MoreAppsScrollControllerRectangle: the list of the rectangle cross-promotion slot. Its
// entries (ItemViewRectangle) cover the slot; see SingleSlotList.
#pragma once

#include "crosspromo/SingleSlotList.h"

class MoreAppsScrollControllerRectangle : public SingleSlotList {
protected:
    EntryWidgets WidgetsOf(const wp::GameObject& entry) const override;
    // The id of every entry added (empty for built-in ones); the running app is left out
    // silently.
    void LogAdded(const ItemContainer& itemData) const override;
};
