// CatalogueFileUtils: the file utility of a more-apps list (Utils, UtilsNativeAds,
// UtilsRectangle), written once for all of them. `Self` names its own files with a static
// `Files` (see CatalogueFiles); each utility keeps the operation names its list uses.
#pragma once

#include <memory>
#include <string>

#include "crosspromo/CatalogueFiles.h"
#include "crosspromo/CatalogueSprites.h"
#include "platform/graphics/sprite.h"
#include "platform/store/atomic_file.h"

template <class Self>
struct CatalogueFileUtils {
    // The data folder joined with the descriptor's file name.
    static std::string GetSettingsFilePath() { return DescriptorPath(Self::Files); }
    static bool ConfigFileExists() { return wp::file_exists(GetSettingsFilePath()); }
    // [Limit: 0 <= index < kMaxCatalogueEntries]
    static std::string GetImagePath(int index) { return IconPath(Self::Files, index); }
    static std::shared_ptr<wp::PixelTexture> LoadPNG(const std::string& path) {
        return ::LoadPNG(path);
    }
    static std::shared_ptr<const wp::Sprite> SpriteFromTex2d(
        const std::shared_ptr<wp::PixelTexture>& tex) {
        return ::SpriteFromTex2d(tex);
    }
    // The icon of entry `index` as a sprite; nullptr when its file is missing or unreadable.
    static std::shared_ptr<const wp::Sprite> GetSprite(int index) {
        return SpriteFromTex2d(LoadPNG(GetImagePath(index)));
    }
};
