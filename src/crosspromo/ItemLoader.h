// ItemLoader: the built-in entries of the more-apps panel, shown until the first catalogue
// entry replaces them. The handler reads them once and destroys this component.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/graphics/sprite.h"

class ItemLoader : public wp::Component {
public:
    struct ItemElement {
        std::shared_ptr<const wp::Sprite> AppIcon;
        std::string AppName;
        std::string AppId;  // a package name
    };

    std::vector<ItemElement> AndroidApps;
    std::vector<ItemElement> IosApps;  // not read on this platform
};
