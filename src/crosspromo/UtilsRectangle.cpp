#include "crosspromo/UtilsRectangle.h"

#include "crosspromo/CatalogueSprites.h"
#include "platform/store/atomic_file.h"
#include "platform/store/debug_log.h"

std::string UtilsRectangle::GetSettingsFilePath() {
    return DescriptorPath(Files);
}

bool UtilsRectangle::ConfigFileExists() {
    return wp::file_exists(GetSettingsFilePath());
}

std::string UtilsRectangle::GetImagePath(int index) {
    return IconPath(Files, index);
}

std::shared_ptr<wp::PixelTexture> UtilsRectangle::LoadPNG(const std::string& path) {
    return ::LoadPNG(path);
}

std::shared_ptr<const wp::Sprite> UtilsRectangle::SpriteFromTex2d(
    const std::shared_ptr<wp::PixelTexture>& tex) {
    return ::SpriteFromTex2d(tex);
}

std::shared_ptr<const wp::Sprite> UtilsRectangle::GetSprite(int index) {
    const std::string path = GetImagePath(index);
    wp::log("Image Path   " + path);
    return SpriteFromTex2d(LoadPNG(path));
}
