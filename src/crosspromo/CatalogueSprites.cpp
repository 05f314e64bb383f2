/*
 * Makes textures from cached files or downloaded bytes, and sprites from textures or from pixels
 * computed here. A failed load comes back as nullptr, which SpriteFromTex2d turns into no sprite,
 * so the two can be chained without a check between them. Nothing here writes a log line itself,
 * so a caller that wants a failure reported must test for nullptr.
 */
#include "crosspromo/CatalogueSprites.h"

#include <cmath>
#include <span>
#include <vector>

#include "crosspromo/CatalogueReader.h"
#include "platform/store/atomic_file.h"

std::shared_ptr<wp::PixelTexture> LoadPNG(const std::string& path) {
    if (!wp::file_exists(path)) return nullptr;
    std::vector<uint8_t> bytes;
    if (!wp::read_file(path, bytes, nullptr, kMaxIconBytes)) return nullptr;
    // As an engine does: a small texture that the decoder resizes to the picture.
    auto tex = std::make_shared<wp::PixelTexture>(2, 2);
    if (!tex->load_image(bytes)) return nullptr;
    return tex;
}

std::shared_ptr<const wp::Sprite> SpriteFromTex2d(const std::shared_ptr<wp::PixelTexture>& tex) {
    if (tex == nullptr) return nullptr;
    auto copy = std::make_shared<wp::PixelTexture>(tex->width, tex->height);
    copy->set_pixels(tex->pixels());
    return wp::make_sprite(std::move(copy), {0.5f, 0.5f}, 40.0f);
}

std::shared_ptr<wp::PixelTexture> IconPicture(const std::string& bytes) {
    auto tex = std::make_shared<wp::PixelTexture>(2, 2);
    if (!tex->load_image({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()}))
        return nullptr;
    return tex;
}

std::shared_ptr<const wp::Sprite> DrawnIcon(uint32_t background, uint32_t mark) {
    constexpr int kSize = 64;
    constexpr float kCorner = 12;
    constexpr float kDisc = 18;
    // All zero is transparent, and the pixels skipped below stay that way.
    std::vector<uint8_t> rgba(static_cast<size_t>(kSize) * kSize * 4, 0);
    const auto put = [&](size_t at, uint32_t colour) {
        // The casts keep the low byte of each shift: 0x336699 is stored as 0x33, 0x66, 0x99, then
        // full alpha.
        rgba[at] = static_cast<uint8_t>(colour >> 16);
        rgba[at + 1] = static_cast<uint8_t>(colour >> 8);
        rgba[at + 2] = static_cast<uint8_t>(colour);
        rgba[at + 3] = 255;
    };
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            // Measured at the pixel's centre, which keeps the shape symmetric: x = 0 and x = 63
            // both lie 31.5 from the middle.
            const float px = static_cast<float>(x) + 0.5f;
            const float py = static_cast<float>(y) + 0.5f;
            // Distance outside the rounded square's inner rectangle.
            const float dx = std::fmax(std::fabs(px - kSize / 2.0f) - (kSize / 2.0f - kCorner), 0);
            const float dy = std::fmax(std::fabs(py - kSize / 2.0f) - (kSize / 2.0f - kCorner), 0);
            // Only corner pixels can fail. At x = y = 0 both distances are 31.5 - 20 = 11.5, and
            // their squares sum to 264.5, above 144; along a straight edge one distance is 0 and
            // the other at most 11.5.
            if (dx * dx + dy * dy > kCorner * kCorner) continue;
            const float cx = px - kSize / 2.0f;
            const float cy = py - kSize / 2.0f;
            const size_t at = (static_cast<size_t>(y) * kSize + x) * 4;
            put(at, cx * cx + cy * cy <= kDisc * kDisc ? mark : background);
        }
    }
    auto tex = std::make_shared<wp::PixelTexture>(kSize, kSize);
    tex->set_pixels(std::move(rgba));
    return wp::make_sprite(std::move(tex), {0.5f, 0.5f}, 40.0f);
}
