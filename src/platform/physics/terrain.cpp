/*
 * Builds a square grid of heights from layered noise, then serves it as interpolated ground
 * heights and as triangles. generate() stores the heights together with the sample count and
 * extents they were made for, and height_at() and triangles() read those stored values, so edits
 * to the public fields show up after the next generate(). The physics world keeps its own copy of
 * the heights, so awake() has to fill the grid before on_enable() registers the terrain, and a
 * later generate() has to refresh that copy.
 */
#include "platform/physics/terrain.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/physics/physics_world.h"
#include "platform/store/debug_log.h"

namespace wp {
namespace {

// At this limit a grid has 4,198,401 samples and 2048 x 2048 x 6 = 25,165,824 indices, both well
// inside int.
constexpr int kMaxSamples = 2049;
// Rolling hills: the widest bumps are about this far apart, each finer octave half as wide
// and half as tall. [Units: m]
constexpr float kBaseWavelength = 48.0f;
// The octaves come out 48, 24, 12 and 6 m wide, with weights 1, 0.5, 0.25 and 0.125.
constexpr int kOctaves = 4;

// Each step is reversible (shift-xor, odd multiplier), so different inputs never collide here.
// Changing a constant changes the ground that existing seeds give.
uint32_t mix(uint32_t h) {
    h ^= h >> 16;
    h *= 0x85EBCA6Bu;
    h ^= h >> 13;
    h *= 0xC2B2AE35u;
    h ^= h >> 16;
    return h;
}

// A value in [0, 1) fixed for each lattice point and seed.
float lattice(int32_t x, int32_t z, uint32_t seed) {
    // Unsigned arithmetic lets negative coordinates and overflow wrap. Z is mixed before X joins
    // in, so x and z are not interchangeable.
    const uint32_t h = mix(static_cast<uint32_t>(x) * 0x9E3779B1u ^
                           mix(static_cast<uint32_t>(z) * 0x7FEB352Du ^ mix(seed)));
    // The top 24 bits fit a float exactly, so the largest result is 16777215/16777216. Converting
    // all 32 bits could round up to 1.
    return static_cast<float>(h >> 8) / 16777216.0f;
}

// Quintic fade: zero slope and curvature at lattice points, so octaves join without creases.
float fade(float t) {
    return t * t * t * (t * (t * 6 - 15) + 10);
}

// Blends the four lattice values around the point, along X and then Z. floor() keeps cells right
// below zero: -0.25 lies in cell -1 at 0.75.
float value_noise(float x, float z, uint32_t seed) {
    const float fx = std::floor(x);
    const float fz = std::floor(z);
    const auto ix = static_cast<int32_t>(fx);
    const auto iz = static_cast<int32_t>(fz);
    const float u = fade(x - fx);
    const float v = fade(z - fz);
    const float a = lattice(ix, iz, seed);
    const float b = lattice(ix + 1, iz, seed);
    const float c = lattice(ix, iz + 1, seed);
    const float d = lattice(ix + 1, iz + 1, seed);
    return (a + (b - a) * u) * (1 - v) + (c + (d - c) * u) * v;
}

// Index of sample (ix, iz) in a field of n samples per side, in size_t so the product never
// overflows on the way.
size_t sample_index(int ix, int iz, int n) {
    return static_cast<size_t>(iz) * static_cast<size_t>(n) + static_cast<size_t>(ix);
}

float hills(float x, float z, uint32_t seed) {
    float sum = 0;
    float amplitude = 1;
    float frequency = 1.0f / kBaseWavelength;
    for (int o = 0; o < kOctaves; ++o) {
        // The seed is shifted per octave; with one shared seed all octaves would read the same
        // lattice, only scaled.
        sum += amplitude * value_noise(x * frequency, z * frequency,
                                       seed + static_cast<uint32_t>(o) * 0x632BE5ABu);
        amplitude *= 0.5f;
        frequency *= 2.0f;
    }
    return sum;
}

}  // namespace

void Terrain::generate() {
    int n = resolution;
    if (n < 2 || n > kMaxSamples) {
        // With a single sample the divisions by n - 1 below would be by zero. `resolution` itself
        // stays as set.
        n = std::clamp(n, 2, kMaxSamples);
        log_error("terrain '" + name() + "' has resolution " + std::to_string(resolution) +
                  "; using " + std::to_string(n));
    }
    float sx = size_x;
    float sz = size_z;
    // Written as !(x > 0) so that NaN fails too. Each side is replaced on its own: -5 by 200
    // becomes 1 by 200.
    if (!(sx > 0) || !(sz > 0) || !std::isfinite(sx) || !std::isfinite(sz)) {
        log_error("terrain '" + name() + "' needs a positive finite size; using 1 m");
        if (!(sx > 0) || !std::isfinite(sx)) sx = 1;
        if (!(sz > 0) || !std::isfinite(sz)) sz = 1;
    }
    float top = relief;
    if (!(top >= 0) || !std::isfinite(top)) {
        log_error("terrain '" + name() + "' needs a relief of 0 or more; using 0");
        top = 0;
    }

    samples_ = n;
    generated_size_x_ = sx;
    generated_size_z_ = sz;
    heights_.assign(static_cast<size_t>(n) * static_cast<size_t>(n), 0.0f);
    // n samples span n - 1 gaps: 200 m at 65 samples gives 3.125 m per cell.
    const float dx = sx / static_cast<float>(n - 1);
    const float dz = sz / static_cast<float>(n - 1);
    // Noise is read in metres from the rectangle's corner, so a seed gives the same hills
    // wherever the object stands.
    for (int iz = 0; iz < n; ++iz)
        for (int ix = 0; ix < n; ++ix)
            heights_[sample_index(ix, iz, n)] =
                hills(static_cast<float>(ix) * dx, static_cast<float>(iz) * dz, seed);
    // Stretch to [0, relief]: the highest sample is exactly `relief` above the object.
    const auto [lo, hi] = std::minmax_element(heights_.begin(), heights_.end());
    // Copied out now because lo and hi point into the array that the next loop overwrites.
    const float low = *lo;
    const float range = *hi - low;
    // A flat field has range 0 and becomes all zeros instead of dividing by it. With low 0.4,
    // range 1 and relief 4, a sample of 0.9 becomes 2.
    for (float& h : heights_) h = range > 0 ? (h - low) / range * top : 0.0f;

    // Skipped while unregistered, since add() will copy the new heights anyway.
    if (world_id >= 0)
        if (PhysicsWorld* world = PhysicsWorld::find()) world->refresh(*this);
}

float Terrain::height_at(float x, float z) const {
    const GameObject* object = game_object();
    const glm::vec3 origin = object != nullptr ? object->transform().position() : glm::vec3(0.0f);
    const int n = samples_;
    if (n < 2) return origin.y;
    // Converts a world coordinate to sample units. With centre 0, extent 200 and n = 65, x = 0
    // gives 32 and x = 150 gives 80, clamped to 64.
    auto grid = [n](float world, float centre, float extent) {
        const float g = (world - centre + extent * 0.5f) / extent * static_cast<float>(n - 1);
        // clamp() would let NaN through, and casting NaN to int is undefined, so non-finite
        // results use sample 0.
        return std::isfinite(g) ? std::clamp(g, 0.0f, static_cast<float>(n - 1)) : 0.0f;
    };
    const float gx = grid(x, origin.x, generated_size_x_);
    const float gz = grid(z, origin.z, generated_size_z_);
    // On the far edge gx is n - 1; stepping back one cell (64 becomes cell 63 with tx = 1) keeps
    // ix + 1 inside the grid.
    const int ix = std::min(static_cast<int>(gx), n - 2);
    const int iz = std::min(static_cast<int>(gz), n - 2);
    const float tx = gx - static_cast<float>(ix);
    const float tz = gz - static_cast<float>(iz);
    auto at = [this, n](int i, int k) { return heights_[sample_index(i, k, n)]; };
    const float near = at(ix, iz) + (at(ix + 1, iz) - at(ix, iz)) * tx;
    const float far = at(ix, iz + 1) + (at(ix + 1, iz + 1) - at(ix, iz + 1)) * tx;
    return origin.y + near + (far - near) * tz;
}

void Terrain::triangles(std::vector<glm::vec3>& vertices, std::vector<int>& indices) const {
    const int n = samples_;
    if (n < 2) return;
    const GameObject* object = game_object();
    const glm::vec3 origin = object != nullptr ? object->transform().position() : glm::vec3(0.0f);
    const float dx = generated_size_x_ / static_cast<float>(n - 1);
    const float dz = generated_size_z_ / static_cast<float>(n - 1);
    const float x0 = origin.x - generated_size_x_ * 0.5f;
    const float z0 = origin.z - generated_size_z_ * 0.5f;
    // Offset of the vertices already in the vector, so the new indices skip past them.
    const int base = static_cast<int>(vertices.size());
    vertices.reserve(vertices.size() + static_cast<size_t>(n) * static_cast<size_t>(n));
    for (int iz = 0; iz < n; ++iz)
        for (int ix = 0; ix < n; ++ix)
            vertices.emplace_back(x0 + static_cast<float>(ix) * dx,
                                  origin.y + heights_[sample_index(ix, iz, n)],
                                  z0 + static_cast<float>(iz) * dz);
    indices.reserve(indices.size() + static_cast<size_t>(n - 1) * static_cast<size_t>(n - 1) * 6);
    for (int iz = 0; iz + 1 < n; ++iz) {
        for (int ix = 0; ix + 1 < n; ++ix) {
            // With n = 3, base = 10 and cell (1, 0), the corners are 11, 12, 14 and 15.
            const int v00 = base + iz * n + ix;
            const int v10 = v00 + 1;
            const int v01 = v00 + n;
            const int v11 = v01 + 1;
            // (b - a) x (c - a) points up for both: Recast's walkable test reads +Y normals.
            indices.insert(indices.end(), {v00, v01, v10, v10, v01, v11});
        }
    }
}

Terrain* Terrain::find() {
    PhysicsWorld* world = PhysicsWorld::find();
    return world != nullptr ? world->active_terrain() : nullptr;
}

void Terrain::awake() {
    generate();
}

void Terrain::on_enable() {
    PhysicsWorld::current().add(*this);
}

void Terrain::on_disable() {
    // find() rather than current(), so that leaving never creates a world.
    if (PhysicsWorld* world = PhysicsWorld::find()) world->remove(*this);
}

}  // namespace wp
