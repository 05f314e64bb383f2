/*
 * Picks out the icon, title and button of an entry's view for the shared AddItem to fill.
 */
#include "crosspromo/MoreAppsScrollControllerRectangle.h"

#include "crosspromo/ItemViewRectangle.h"
#include "platform/store/debug_log.h"

SingleSlotList::EntryWidgets MoreAppsScrollControllerRectangle::WidgetsOf(
    const wp::GameObject& entry) const {
    const auto* view = entry.get_component_in_children<ItemViewRectangle>(true);
    // An entry without the view is no error: AddItem tests each pointer before using it.
    if (view == nullptr) return {};
    return {view->icon.get(), view->appName.get(), view->btn.get()};
}

void MoreAppsScrollControllerRectangle::LogAdded(const ItemContainer& itemData) const {
    wp::log(itemData.appID);
}
