// Utils: the cache files of the scrolling more-apps panel, directly in the persistent data
// folder: the last accepted descriptor and one icon per entry, keyed by entry index.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "crosspromo/CatalogueFiles.h"
#include "platform/graphics/sprite.h"

class Utils {
public:
    static constexpr std::string_view MORE_APPS_FILENAME = "MoreAppsCorvell.json";
    static constexpr CatalogueFiles Files{MORE_APPS_FILENAME, "OldMoreAppIcon_"};

    static std::string GetSettingsFilePath();
    static bool ConfigFileExists();
    static std::string GetImagePath(int index);
    static std::shared_ptr<wp::PixelTexture> LoadPNG(const std::string& path);
    static std::shared_ptr<const wp::Sprite> SpriteFromTex2d(
        const std::shared_ptr<wp::PixelTexture>& tex);
    // The icon of entry `index` as a sprite; nullptr when its file is missing or unreadable.
    static std::shared_ptr<const wp::Sprite> GetSprite(int index);
};
