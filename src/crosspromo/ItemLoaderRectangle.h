// ItemLoaderRectangle: the built-in entries of the rectangle cross-promotion slot, shown
// until the rotation puts a catalogue entry in their place. Its handler reads them once and
// destroys this component.
#pragma once

#include <vector>

#include "crosspromo/ItemLoader.h"
#include "platform/engine/component.h"

class ItemLoaderRectangle : public wp::Component {
public:
    std::vector<ItemLoader::ItemElement> AndroidApps;
    std::vector<ItemLoader::ItemElement> IosApps;  // not read on this platform
};
