// SingleSlotList: the list of a single-slot cross-promotion placement, shared by
// MoreAppsScrollControllerNativeAds and MoreAppsScrollControllerRectangle.
//
// Unlike the scrolling more-apps list, an entry is not a row of a content object: it becomes
// a child of the list's own object and covers the whole slot (the list object's layout), so
// the entry added last is the one in view. The placements' rotation destroys the entry shown
// before it asks for the next one.
#pragma once

#include "crosspromo/ItemContainer.h"
#include "platform/engine/component.h"
#include "platform/engine/scene.h"

namespace wp {
class ButtonWidget;
class ImageWidget;
class TextWidget;
}  // namespace wp

class SingleSlotList : public wp::Component {
public:
    wp::ObjectTemplate _itemPrefab;  // an entry view: icon, title and a button over it
    int _itemCount = 0;

    int ItemCount() const { return _itemCount; }
    // Adds an entry for `itemData` over the slot, unless it is the running app itself.
    void AddItem(const ItemContainer& itemData);

protected:
    // The widgets of an entry's view (any may be missing from a template).
    struct EntryWidgets {
        wp::ImageWidget* icon = nullptr;
        wp::TextWidget* appName = nullptr;
        wp::ButtonWidget* button = nullptr;
    };
    virtual EntryWidgets WidgetsOf(const wp::GameObject& entry) const = 0;
    // The debug lines of AddItem: the native-style list names the skipped own app, the
    // rectangle list the id of each entry it adds.
    virtual void LogSkippedOwnApp() const {}
    virtual void LogAdded(const ItemContainer& /*itemData*/) const {}
};
