/*
 * Sets a pixel texture's size and its bytes together, four bytes to a pixel, and builds sprites
 * that cover a whole texture.
 */
#include "platform/graphics/sprite.h"

#include <stdexcept>

namespace wp {

PixelTexture::PixelTexture(int w, int h) {
    // Negative sizes become 0 before the cast to size_t, which would turn them into huge counts.
    width = w > 0 ? w : 0;
    height = h > 0 ? h : 0;
    pixels_.assign(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0);
}

bool PixelTexture::load_image(std::span<const uint8_t> bytes, std::string* error) {
    std::optional<Image> image = decode_image(bytes, error);
    // Nothing is written before this test, so a failed decode keeps the old picture.
    if (!image) return false;
    width = image->width;
    height = image->height;
    pixels_ = std::move(image->rgba);
    return true;
}

void PixelTexture::set_pixels(std::vector<uint8_t> rgba) {
    if (rgba.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4)
        throw std::invalid_argument("PixelTexture::set_pixels: wrong number of bytes");
    pixels_ = std::move(rgba);
}

std::shared_ptr<const Sprite> make_sprite(std::shared_ptr<const PixelTexture> texture,
                                          glm::vec2 pivot, float pixels_per_unit) {
    auto sprite = std::make_shared<Sprite>();
    // The size must be read before the next line moves `texture` away; a null texture gives an
    // empty rectangle.
    sprite->rect = {0, 0, texture ? texture->width : 0, texture ? texture->height : 0};
    sprite->texture = std::move(texture);
    sprite->pivot = pivot;
    sprite->pixels_per_unit = pixels_per_unit;
    return sprite;
}

}  // namespace wp
