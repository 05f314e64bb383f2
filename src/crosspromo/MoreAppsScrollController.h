// MoreAppsScrollController: the scrolling list of the more-apps panel. Each entry is a copy
// of `_itemPrefab` placed as the next row under the list content (`_fitter`); the scroll
// view on the content's viewport learns the content's height as entries come and go.
#pragma once

#include "crosspromo/ItemContainer.h"
#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/engine/scene.h"
#include "platform/ui/scroll_view.h"

class MoreAppsScrollController : public wp::Component {
public:
    // An entry view: an image object carrying an ItemView, laid out as the first row.
    wp::ObjectTemplate _itemPrefab;
    // The list content; entries are its children.
    wp::Handle<wp::GameObject> _fitter;
    // The viewport over the content (may be empty: the list then only keeps its rows).
    wp::Handle<wp::ScrollView> scrollView;
    // Distance between the tops of two rows. [Units: reference pixels]
    float rowHeight = 110;

    int ItemCount() const { return _itemCount; }

    // Adds an entry at the end of the list, unless it is the running app's own.
    void AddItem(const ItemContainer& itemData);
    // Removes every entry.
    void ClearList();

private:
    int _itemCount = 0;
};
