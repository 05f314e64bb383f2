// UtilsNativeAds: the cache files of the native-ad-style slot, directly in the persistent
// data folder: "Corvell_MoreAppsNativeAds.json" and "NativeAdsMoreAppIcon_<i>.png".
#pragma once

#include <memory>
#include <string>

#include "crosspromo/CatalogueFiles.h"
#include "platform/graphics/sprite.h"

struct UtilsNativeAds {
    static constexpr std::string_view MORE_APPS_FILENAMENativeAds =
        "Corvell_MoreAppsNativeAds.json";
    static constexpr CatalogueFiles Files{MORE_APPS_FILENAMENativeAds, "NativeAdsMoreAppIcon_"};

    static std::string GetSettingsFilePath();
    static bool ConfigFileExists();
    // [Limit: 0 <= index < kMaxCatalogueEntries]
    static std::string GetImagePathNativeAds(int index);
    static std::shared_ptr<wp::PixelTexture> LoadPNGNativeAds(const std::string& path);
    static std::shared_ptr<const wp::Sprite> SpriteFromTex2dNativeAds(
        const std::shared_ptr<wp::PixelTexture>& tex);
    // The sprite of entry `index`'s icon file; nullptr when it is missing or not a picture.
    static std::shared_ptr<const wp::Sprite> GetSprite(int index);
};
