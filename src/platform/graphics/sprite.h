// Pictures for the user interface: a texture that holds its pixels (PixelTexture) and a
// sprite, a rectangle of one with a pivot, that an ImageWidget shows.
//
// The game only describes them; the windowed front end uploads a PixelTexture's pixels the
// first time a widget shows it (keyed by Texture::id()) and drops the GPU copy when the
// last sprite of it is gone.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "platform/graphics/image.h"
#include "platform/graphics/texture.h"

namespace wp {

// A texture whose RGBA pixels (top row first) live in memory.
class PixelTexture : public Texture {
public:
    PixelTexture(int width, int height);  // [Units: px]; black, transparent
    // Decodes `bytes` into this texture, which takes the picture's size (as an engine's
    // texture load resizes its texture). False, leaving it unchanged, for bytes that do
    // not decode or a picture over the decoder's pixel cap.
    bool load_image(std::span<const uint8_t> bytes, std::string* error = nullptr);

    const std::vector<uint8_t>& pixels() const { return pixels_; }
    void set_pixels(std::vector<uint8_t> rgba);  // width x height x 4 bytes

private:
    std::vector<uint8_t> pixels_;
};

struct Sprite {
    std::shared_ptr<const PixelTexture> texture;
    glm::vec4 rect{0};  // x, y, width, height in the texture's pixels
    glm::vec2 pivot{0.5f};  // in the rectangle, 0..1
    float pixels_per_unit = 100;
};

// A sprite over the whole of `texture`.
std::shared_ptr<const Sprite> make_sprite(std::shared_ptr<const PixelTexture> texture,
                                          glm::vec2 pivot, float pixels_per_unit);

}  // namespace wp
