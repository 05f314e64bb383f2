/*
 * Gives each texture its id from an atomic counter, starting at 1, so textures built on several
 * threads get different ids.
 */
#include "platform/graphics/texture.h"

#include <atomic>

namespace wp {
namespace {

std::atomic<uint64_t> next_texture_id{0};

}  // namespace

Texture::Texture() : id_(++next_texture_id) {}

RenderTexture::RenderTexture(int w, int h, int depth, Format f) : depth_bits(depth), format(f) {
    width = w;
    height = h;
}

}  // namespace wp
