// A catalogue icon is outside input: its bytes come from the network and are cached in the
// data folder, and both the download check and the cache's loader decode them. Any bytes
// must give no picture or one within the decoder's pixel cap whose pixels fill the texture
// exactly; the sprite made over it covers the whole texture, and the check and the loader
// agree on which bytes decode.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "crosspromo/CatalogueSprites.h"
#include "platform/graphics/image.h"
#include "platform/graphics/sprite.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const bool decodes =
        IconPicture(std::string(reinterpret_cast<const char*>(data), size)) != nullptr;
    auto tex = std::make_shared<wp::PixelTexture>(2, 2);
    const bool loaded = tex->load_image(std::span<const uint8_t>(data, size));
    if (decodes != loaded) __builtin_trap();
    if (!loaded) {
        // A refused picture leaves the texture as it was.
        if (tex->width != 2 || tex->height != 2 || tex->pixels().size() != 16) __builtin_trap();
        return 0;
    }
    const int64_t pixels = int64_t{tex->width} * tex->height;
    if (tex->width <= 0 || tex->height <= 0 || pixels > wp::kMaxDecodedPixels ||
        tex->pixels().size() != static_cast<size_t>(pixels) * 4)
        __builtin_trap();
    const auto sprite = SpriteFromTex2d(tex);
    if (!sprite || sprite->rect.z != static_cast<float>(tex->width) ||
        sprite->rect.w != static_cast<float>(tex->height))
        __builtin_trap();
    return 0;
}
