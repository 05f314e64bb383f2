/*
 * Maps entry indexes to cached files and turns icons into sprites, passing the work to the shared
 * catalogue functions with `Files`.
 */
#include "crosspromo/Utils.h"

#include "crosspromo/CatalogueSprites.h"
#include "platform/store/atomic_file.h"

std::string Utils::GetSettingsFilePath() {
    return DescriptorPath(Files);
}

bool Utils::ConfigFileExists() {
    return wp::file_exists(GetSettingsFilePath());
}

std::string Utils::GetImagePath(int index) {
    return IconPath(Files, index);
}

std::shared_ptr<wp::PixelTexture> Utils::LoadPNG(const std::string& path) {
    // The :: is needed: an unqualified call would find this member and recurse.
    return ::LoadPNG(path);
}

std::shared_ptr<const wp::Sprite> Utils::SpriteFromTex2d(
    const std::shared_ptr<wp::PixelTexture>& tex) {
    return ::SpriteFromTex2d(tex);
}

std::shared_ptr<const wp::Sprite> Utils::GetSprite(int index) {
    return SpriteFromTex2d(LoadPNG(GetImagePath(index)));
}
