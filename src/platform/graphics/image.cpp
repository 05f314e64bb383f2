#include "platform/graphics/image.h"

#include <climits>
#include <cstring>
#include <memory>

#include <stb_image.h>

namespace wp {

std::optional<Image> decode_image(std::span<const uint8_t> bytes, std::string* error,
                                  int64_t max_pixels) {
    auto fail = [error](std::string why) -> std::optional<Image> {
        if (error != nullptr) *error = std::move(why);
        return std::nullopt;
    };
    if (bytes.empty()) return fail("no bytes");
    if (bytes.size() > static_cast<size_t>(INT_MAX)) return fail("too many bytes");
    const int length = static_cast<int>(bytes.size());
    int width = 0, height = 0, channels = 0;
    // The header first: the claimed size decides whether decoding may start at all.
    if (stbi_info_from_memory(bytes.data(), length, &width, &height, &channels) == 0)
        return fail(std::string("not a picture: ") + stbi_failure_reason());
    if (width <= 0 || height <= 0) return fail("an empty picture");
    if (int64_t{width} * height > max_pixels)
        return fail("too large: " + std::to_string(width) + "x" + std::to_string(height));
    const std::unique_ptr<stbi_uc, void (*)(void*)> pixels(
        stbi_load_from_memory(bytes.data(), length, &width, &height, &channels, 4),
        stbi_image_free);
    if (!pixels) return fail(std::string("does not decode: ") + stbi_failure_reason());
    Image image;
    image.width = width;
    image.height = height;
    image.rgba.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    std::memcpy(image.rgba.data(), pixels.get(), image.rgba.size());
    return image;
}

}  // namespace wp
