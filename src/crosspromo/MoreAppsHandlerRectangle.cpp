/*
 * Supplies the cache files, parse-error line, built-in entries and icon sprites that the shared
 * slot handler works with, and hands out its Refresh routine through updateUI.
 */
#include "crosspromo/MoreAppsHandlerRectangle.h"

#include "crosspromo/ItemLoaderRectangle.h"
#include "crosspromo/UtilsRectangle.h"

wp::StaticRef<MoreAppsHandlerRectangle> MoreAppsHandlerRectangle::Instance;
bool MoreAppsHandlerRectangle::_updatesChecked = false;

MoreAppsHandlerRectangle::MoreAppsHandlerRectangle()
    : SingleSlotHandler({UtilsRectangle::Files, "MoreAppsPageRectangle: Json parse error"}) {}

void MoreAppsHandlerRectangle::awake() {
    Instance = this;
}

wp::Routine MoreAppsHandlerRectangle::updateUI(
    bool /*forceReplace*/,
    const wp::Handle<MoreAppsScrollControllerRectangle>& scrollViewController) {
    return Refresh(scrollViewController);
}

SingleSlotHandler::BuiltIns MoreAppsHandlerRectangle::BuiltInEntries() const {
    auto* loader = get_component<ItemLoaderRectangle>();
    if (loader == nullptr) return {};
    // The second pointer aims into the loader itself, so it is good only while that component
    // lives; loadStaticItems reads it before scheduling the destruction.
    return {loader, &loader->AndroidApps};
}

std::shared_ptr<const wp::Sprite> MoreAppsHandlerRectangle::IconSprite(int index) const {
    return UtilsRectangle::GetSprite(index);
}
