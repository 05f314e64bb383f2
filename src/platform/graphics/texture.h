// Texture and RenderTexture: images a material samples. The game only describes them; the
// windowed front end keeps the GPU side (a texture, a framebuffer for a render texture)
// keyed by id() and drops it once the texture is released or no longer referenced.
#pragma once

#include <cstdint>
#include <string>

namespace wp {

class Texture {
public:
    Texture();
    virtual ~Texture() = default;
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    // Unique among the textures of this run, never reused.
    uint64_t id() const { return id_; }
    std::string name;
    int width = 0;  // [Units: px]
    int height = 0;  // [Units: px]

private:
    uint64_t id_;
};

// An image a camera renders into (Camera::target_texture).
class RenderTexture : public Texture {
public:
    enum class Format { Rgba8, Depth };

    // [Units: px] [Limit: > 0]; depth_bits is the depth buffer's precision (0, 16 or 24).
    RenderTexture(int width, int height, int depth_bits, Format format = Format::Rgba8);

    int depth_bits = 16;
    Format format = Format::Rgba8;
    bool power_of_two = false;  // sampled with mipmaps and wrapping as a power-of-two image
    bool saved_with_scene = true;  // false: a run-time helper, never written out

    // Created textures have storage; released ones have none until created again.
    bool created() const { return created_; }
    void create() { created_ = true; }
    void release() { created_ = false; }

private:
    bool created_ = false;
};

}  // namespace wp
