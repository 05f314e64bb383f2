/*
 * Locates the slot's descriptor and icons by handing `Files` to the shared path functions, and
 * chains the path, texture and sprite steps to load one icon.
 */
#include "crosspromo/UtilsNativeAds.h"

#include "crosspromo/CatalogueSprites.h"
#include "platform/store/atomic_file.h"

std::string UtilsNativeAds::GetSettingsFilePath() {
    return DescriptorPath(Files);
}

bool UtilsNativeAds::ConfigFileExists() {
    return wp::file_exists(GetSettingsFilePath());
}

std::string UtilsNativeAds::GetImagePathNativeAds(int index) {
    return IconPath(Files, index);
}

std::shared_ptr<wp::PixelTexture> UtilsNativeAds::LoadPNGNativeAds(const std::string& path) {
    return LoadPNG(path);
}

std::shared_ptr<const wp::Sprite> UtilsNativeAds::SpriteFromTex2dNativeAds(
    const std::shared_ptr<wp::PixelTexture>& tex) {
    return SpriteFromTex2d(tex);
}

std::shared_ptr<const wp::Sprite> UtilsNativeAds::GetSprite(int index) {
    // Read from the inside out: index to path, path to texture, texture to sprite.
    return SpriteFromTex2dNativeAds(LoadPNGNativeAds(GetImagePathNativeAds(index)));
}
