// What a more-apps list receives for one entry.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/graphics/sprite.h"

struct ItemContainer {
    std::shared_ptr<const wp::Sprite> sprite;  // the icon
    std::string appName;
    std::string appID;  // empty for built-in entries, which are never left out
    std::function<void()> btnAction;  // run when the entry is pressed
};
