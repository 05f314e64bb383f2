/*
 * Maps the view component of an instantiated entry to the widgets that the shared AddItem fills.
 */
#include "crosspromo/MoreAppsScrollControllerNativeAds.h"

#include "crosspromo/ItemViewNativeAds.h"
#include "platform/store/debug_log.h"

SingleSlotList::EntryWidgets MoreAppsScrollControllerNativeAds::WidgetsOf(
    const wp::GameObject& entry) const {
    const auto* view = entry.get_component_in_children<ItemViewNativeAds>(true);
    // With all three widgets null, AddItem fills nothing but still places and counts the entry.
    if (view == nullptr) return {};
    return {view->icon.get(), view->appName.get(), view->btnNativeAds.get()};
}

void MoreAppsScrollControllerNativeAds::LogSkippedOwnApp() const {
    wp::log("SamePackageName");
}
