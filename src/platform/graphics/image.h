// Decoding pictures that come from outside the game (catalogue icons): PNG and JPEG, into
// 8-bit RGBA pixels. Other formats are refused, so no other decoder is reached.
//
// The bytes are untrusted: the size a file claims is checked against a pixel cap before
// any pixel is decoded, and a PNG's compressed pixels must end within the file and inflate
// to no more than that size, so a small file cannot ask for gigabytes; bytes that do not
// decode are refused with the reason.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace wp {

// A decoded picture: width x height RGBA pixels, 4 bytes each, the top row first.
struct Image {
    int width = 0;  // [Units: px]
    int height = 0;  // [Units: px]
    std::vector<uint8_t> rgba;
};

// The largest picture decode_image accepts by default: 1024 x 1024. [Units: px]
inline constexpr int64_t kMaxDecodedPixels = int64_t{1024} * 1024;

// Decodes `bytes`. nullopt, with the reason in `error` when given, for bytes that are not a
// PNG or JPEG picture that decodes, or one larger than `max_pixels` in width x height.
std::optional<Image> decode_image(std::span<const uint8_t> bytes, std::string* error = nullptr,
                                  int64_t max_pixels = kMaxDecodedPixels);

}  // namespace wp
