// UtilsNativeAds: the cache files of the native-ad-style slot, directly in the persistent
// data folder: "Corvell_MoreAppsNativeAds.json" and "NativeAdsMoreAppIcon_<i>.png".
#pragma once

#include <string_view>

#include "crosspromo/CatalogueFileUtils.h"

struct UtilsNativeAds : CatalogueFileUtils<UtilsNativeAds> {
    static constexpr std::string_view MORE_APPS_FILENAMENativeAds =
        "Corvell_MoreAppsNativeAds.json";
    static constexpr CatalogueFiles Files{MORE_APPS_FILENAMENativeAds, "NativeAdsMoreAppIcon_"};

    // This slot's names of the shared operations.
    static std::string GetImagePathNativeAds(int index) { return GetImagePath(index); }
    static std::shared_ptr<wp::PixelTexture> LoadPNGNativeAds(const std::string& path) {
        return LoadPNG(path);
    }
    static std::shared_ptr<const wp::Sprite> SpriteFromTex2dNativeAds(
        const std::shared_ptr<wp::PixelTexture>& tex) {
        return SpriteFromTex2d(tex);
    }
};
