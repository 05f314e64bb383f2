/*
 * Binds the shared slot handler to this placement: the constructor hands over the cache files and
 * parse-error line, awake publishes the object through Instance, and updateUI passes the caller's
 * list on to Refresh.
 */
#include "crosspromo/MoreAppsHandlerNativeAds.h"

#include "crosspromo/ItemLoaderNativeAds.h"
#include "crosspromo/UtilsNativeAds.h"

wp::StaticRef<MoreAppsHandlerNativeAds> MoreAppsHandlerNativeAds::Instance;
bool MoreAppsHandlerNativeAds::_updatesChecked = false;

MoreAppsHandlerNativeAds::MoreAppsHandlerNativeAds()
    : SingleSlotHandler({UtilsNativeAds::Files, "MoreAppsPage: Json parse error"}) {}

void MoreAppsHandlerNativeAds::awake() {
    Instance = this;
}

wp::Routine MoreAppsHandlerNativeAds::updateUI(
    bool /*forceReplace*/,
    const wp::Handle<MoreAppsScrollControllerNativeAds>& scrollViewController) {
    return Refresh(scrollViewController);
}

SingleSlotHandler::BuiltIns MoreAppsHandlerNativeAds::BuiltInEntries() const {
    auto* loader = get_component<ItemLoaderNativeAds>();
    // The empty result carries a null loader, which makes loadStaticItems return before it touches
    // entries.
    if (loader == nullptr) return {};
    return {loader, &loader->AndroidAppsNativeAds};
}

std::shared_ptr<const wp::Sprite> MoreAppsHandlerNativeAds::IconSprite(int index) const {
    return UtilsNativeAds::GetSprite(index);
}
