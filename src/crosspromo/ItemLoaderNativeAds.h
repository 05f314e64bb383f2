// ItemLoaderNativeAds: the built-in entries of the native-ad-style cross-promotion slot,
// shown until the rotation puts a catalogue entry in their place. Its handler reads them once
// and destroys this component.
#pragma once

#include <vector>

#include "crosspromo/ItemLoader.h"
#include "platform/engine/component.h"

class ItemLoaderNativeAds : public wp::Component {
public:
    std::vector<ItemLoader::ItemElement> AndroidAppsNativeAds;
    std::vector<ItemLoader::ItemElement> IosAppsNativeAds;  // not read on this platform
};
