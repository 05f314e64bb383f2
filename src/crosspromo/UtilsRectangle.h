// UtilsRectangle: the cache files of the rectangle slot, directly in the persistent data
// folder: "MoreAppsCorvellRectangle.json" and "RectangleMoreAppIcon_<i>.png".
#pragma once

#include <string_view>

#include "crosspromo/CatalogueFileUtils.h"

struct UtilsRectangle : CatalogueFileUtils<UtilsRectangle> {
    static constexpr std::string_view MORE_APPS_FILENAME = "MoreAppsCorvellRectangle.json";
    static constexpr CatalogueFiles Files{MORE_APPS_FILENAME, "RectangleMoreAppIcon_"};

    // Writes "Image Path   " and the icon's path, then gives the icon's sprite.
    static std::shared_ptr<const wp::Sprite> GetSprite(int index);
};
