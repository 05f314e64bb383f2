// UtilsRectangle: the cache files of the rectangle slot, directly in the persistent data
// folder: "MoreAppsCorvellRectangle.json" and "RectangleMoreAppIcon_<i>.png".
#pragma once

#include <memory>
#include <string>

#include "crosspromo/CatalogueFiles.h"
#include "platform/graphics/sprite.h"

struct UtilsRectangle {
    static constexpr std::string_view MORE_APPS_FILENAME = "MoreAppsCorvellRectangle.json";
    static constexpr CatalogueFiles Files{MORE_APPS_FILENAME, "RectangleMoreAppIcon_"};

    static std::string GetSettingsFilePath();
    static bool ConfigFileExists();
    // [Limit: 0 <= index < kMaxCatalogueEntries]
    static std::string GetImagePath(int index);
    static std::shared_ptr<wp::PixelTexture> LoadPNG(const std::string& path);
    static std::shared_ptr<const wp::Sprite> SpriteFromTex2d(
        const std::shared_ptr<wp::PixelTexture>& tex);
    // Writes "Image Path   " and the icon's path, then gives the sprite of entry `index`'s
    // icon file; nullptr when it is missing or not a picture.
    static std::shared_ptr<const wp::Sprite> GetSprite(int index);
};
