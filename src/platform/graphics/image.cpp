#include "platform/graphics/image.h"

#include <zlib.h>

#include <array>
#include <climits>
#include <cstring>
#include <memory>

#include <stb_image.h>

namespace wp {

namespace {

constexpr std::array<uint8_t, 8> kPngSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

bool is_png(std::span<const uint8_t> b) {
    return b.size() >= kPngSignature.size() &&
           std::memcmp(b.data(), kPngSignature.data(), kPngSignature.size()) == 0;
}

bool is_jpeg(std::span<const uint8_t> b) {
    return b.size() >= 3 && b[0] == 0xff && b[1] == 0xd8 && b[2] == 0xff;
}

uint32_t big_endian_32(const uint8_t* p) {
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}

// Bytes of filtered scanlines a PNG of this header holds once inflated (the Adam7 passes
// of an interlaced one summed), or 0 for a header no PNG has.
uint64_t png_raw_size(uint32_t width, uint32_t height, int depth, int colour, bool interlaced) {
    // Samples a pixel by colour type: grey, -, RGB, palette, grey and alpha, -, RGBA.
    constexpr int kChannels[] = {1, 0, 3, 1, 2, 0, 4};
    const int channels = colour >= 0 && colour < 7 ? kChannels[colour] : 0;
    if (channels == 0) return 0;
    if (depth != 1 && depth != 2 && depth != 4 && depth != 8 && depth != 16) return 0;
    const uint64_t bits = uint64_t(channels) * uint64_t(depth);
    auto rows = [bits](uint64_t w, uint64_t h) {
        return w == 0 ? 0 : h * (1 + (w * bits + 7) / 8);
    };
    if (!interlaced) return rows(width, height);
    struct Pass {
        uint32_t x0, y0, dx, dy;
    };
    constexpr Pass kAdam7[] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                               {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
    uint64_t total = 0;
    for (const Pass& p : kAdam7) {
        const uint64_t w = width > p.x0 ? (width - p.x0 + p.dx - 1) / p.dx : 0;
        const uint64_t h = height > p.y0 ? (height - p.y0 + p.dy - 1) / p.dy : 0;
        total += rows(w, h);
    }
    return total;
}

// A PNG's chunks must lie within the bytes given, and its compressed pixels must end
// within them and inflate to no more than its header's size. The image decoder takes none
// of this for granted of its own accord: it sets aside room for whatever length a chunk
// claims, and reads a stream that runs off the end of the file on as zeros, which a crafted
// file turns into an endless copy; either grows until memory runs out (files of about 100
// bytes asked for 2 GiB). Checking and inflating first, with a bound, refuses such a file
// before the decoder sees it.
bool png_pixels_bounded(std::span<const uint8_t> b, std::string& why) {
    size_t at = kPngSignature.size();
    uint64_t raw_size = 0;
    z_stream z{};
    if (inflateInit(&z) != Z_OK) {
        why = "cannot inflate";
        return false;
    }
    struct End {
        z_stream& z;
        ~End() { inflateEnd(&z); }
    } end{z};
    std::array<uint8_t, 16384> out{};
    uint64_t inflated = 0;
    bool ended = false;
    while (at + 8 <= b.size()) {
        const uint32_t length = big_endian_32(&b[at]);
        const uint8_t* type = &b[at + 4];
        // The decoder sets aside room for a chunk's claimed length before it reads it.
        if (length > b.size() - at - 8) {
            why = "a chunk runs past the end of the file";
            return false;
        }
        const std::span<const uint8_t> data = b.subspan(at + 8, length);
        at += 8 + size_t{length} + 4;  // the chunk's CRC after its data
        if (std::memcmp(type, "IHDR", 4) == 0 && raw_size == 0) {
            if (length < 13) {
                why = "a short header";
                return false;
            }
            raw_size = png_raw_size(big_endian_32(&data[0]), big_endian_32(&data[4]), data[8],
                                    data[9], data[12] != 0);
            if (raw_size == 0) {
                why = "a header no picture has";
                return false;
            }
        } else if (std::memcmp(type, "IDAT", 4) == 0 && !ended) {
            if (raw_size == 0) {
                why = "pixels before the header";
                return false;
            }
            z.next_in = const_cast<Bytef*>(data.data());
            z.avail_in = static_cast<uInt>(data.size());
            while (z.avail_in > 0 && !ended) {
                z.next_out = out.data();
                z.avail_out = static_cast<uInt>(out.size());
                const int r = inflate(&z, Z_NO_FLUSH);
                inflated += out.size() - z.avail_out;
                if (inflated > raw_size) {
                    why = "the pixels inflate past the picture's size";
                    return false;
                }
                if (r == Z_STREAM_END)
                    ended = true;
                else if (r != Z_OK) {
                    why = "the pixels do not inflate";
                    return false;
                }
            }
        } else if (std::memcmp(type, "IEND", 4) == 0) {
            break;
        }
    }
    if (!ended) {
        why = "the pixels end before their stream does";
        return false;
    }
    return true;
}

}  // namespace

std::optional<Image> decode_image(std::span<const uint8_t> bytes, std::string* error,
                                  int64_t max_pixels) {
    auto fail = [error](std::string why) -> std::optional<Image> {
        if (error != nullptr) *error = std::move(why);
        return std::nullopt;
    };
    if (bytes.empty()) return fail("no bytes");
    if (bytes.size() > static_cast<size_t>(INT_MAX)) return fail("too many bytes");
    // Only the formats icons come in: every further decoder is more untrusted code to reach.
    if (!is_png(bytes) && !is_jpeg(bytes)) return fail("not a PNG or JPEG picture");
    const int length = static_cast<int>(bytes.size());
    int width = 0, height = 0, channels = 0;
    // The header first: the claimed size decides whether decoding may start at all.
    if (stbi_info_from_memory(bytes.data(), length, &width, &height, &channels) == 0)
        return fail(std::string("not a picture: ") + stbi_failure_reason());
    if (width <= 0 || height <= 0) return fail("an empty picture");
    if (int64_t{width} * height > max_pixels)
        return fail("too large: " + std::to_string(width) + "x" + std::to_string(height));
    if (std::string why; is_png(bytes) && !png_pixels_bounded(bytes, why))
        return fail("does not decode: " + why);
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
