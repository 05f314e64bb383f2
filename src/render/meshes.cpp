/*
 * Builds vertex and index lists on the CPU for unit shapes and for the terrain. The shapes share
 * one vertex layout through add_vertex(), and the sphere and capsule come from the same ring
 * generator. The terrain is built in two passes over one shared grid of vertices: fine triangles
 * block by block, then coarse_block() appends a thinner index run per block that reuses those
 * vertices. The two lists of ranges therefore run parallel, and the scene renderer picks either
 * one by the same block number.
 */
#include "render/meshes.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

#include "platform/physics/terrain.h"

namespace wp {

// Appends nine floats. vertex_count(), make_capsule() and make_terrain() rely on that stride, so a
// new attribute must change them too.
void MeshData::add_vertex(glm::vec3 p, glm::vec3 n, glm::vec3 c) {
    vertices.insert(vertices.end(), {p.x, p.y, p.z, n.x, n.y, n.z, c.r, c.g, c.b});
}

// Each face gets its own four corners, 24 vertices in all, because a corner shared between faces
// could hold only one normal.
MeshData make_box() {
    MeshData m;
    const glm::vec3 normals[6] = {{1, 0, 0},  {-1, 0, 0}, {0, 1, 0},
                                  {0, -1, 0}, {0, 0, 1},  {0, 0, -1}};
    for (const glm::vec3& n : normals) {
        // Two axes across the face, chosen so the winding is counter-clockwise from outside.
        const glm::vec3 u = std::abs(n.y) > 0.5f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
        // For n = +Y, u is +X and v is −Z. In general u × v = n, which fixes the direction the
        // four corners below run in.
        const glm::vec3 v = glm::cross(n, u);
        const uint32_t first = static_cast<uint32_t>(m.vertex_count());
        const glm::vec3 c = n * 0.5f;
        m.add_vertex(c - u * 0.5f - v * 0.5f, n);
        m.add_vertex(c + u * 0.5f - v * 0.5f, n);
        m.add_vertex(c + u * 0.5f + v * 0.5f, n);
        m.add_vertex(c - u * 0.5f + v * 0.5f, n);
        // The corners are listed in reverse because the world is viewed left-handed: in this order
        // they run counter-clockwise on screen. Boxes are the batch drawn with back faces culled,
        // so swapping two indices here would hide the outer faces.
        m.indices.insert(m.indices.end(),
                         {first, first + 2, first + 1, first, first + 3, first + 2});
    }
    return m;
}

namespace {

// A sphere of radius 0.5 whose upper and lower halves are pushed apart by `stretch`.
MeshData make_round(int rings, int segments, float stretch) {
    // Makes rings + 1 rows of segments + 1 vertices; 8 by 12 gives 9 × 13 = 117. The last column
    // repeats the first one's place, so the index loop needs no wrap-around. Both counts must be
    // at least 1, as they are divisors.
    MeshData m;
    for (int r = 0; r <= rings; ++r) {
        const float phi = glm::pi<float>() * static_cast<float>(r) / static_cast<float>(rings);
        for (int s = 0; s <= segments; ++s) {
            const float theta =
                glm::two_pi<float>() * static_cast<float>(s) / static_cast<float>(segments);
            const glm::vec3 n{std::sin(phi) * std::cos(theta), std::cos(phi),
                              std::sin(phi) * std::sin(theta)};
            glm::vec3 p = n * 0.5f;
            // No ring is doubled at the middle: the capsule's wall is the band of quads between
            // the last ring moved up and the first moved down.
            p.y += (n.y >= 0 ? 1.0f : -1.0f) * stretch * 0.5f;
            m.add_vertex(p, n);
        }
    }
    const uint32_t row = static_cast<uint32_t>(segments + 1);
    for (uint32_t r = 0; r < static_cast<uint32_t>(rings); ++r)
        for (uint32_t s = 0; s < static_cast<uint32_t>(segments); ++s) {
            const uint32_t a = r * row + s, b = a + row;
            // In the first and last band one of the two triangles has two corners at the pole and
            // covers practically nothing.
            m.indices.insert(m.indices.end(), {a, a + 1, b, a + 1, b + 1, b});
        }
    return m;
}

}  // namespace

MeshData make_sphere(int rings, int segments) {
    return make_round(rings, segments, 0.0f);
}

MeshData make_capsule(int rings, int segments) {
    // Half of the height is the cylinder; drawn scaled, the caps stretch with it.
    MeshData m = make_round(rings, segments, 0.5f);
    // The stretch of 0.5 moved each half by 0.25, putting the poles at ±0.75; dividing by 1.5
    // brings them back to ±0.5.
    for (size_t i = 0; i < m.vertex_count(); ++i) m.vertices[i * 9 + 1] /= 1.5f;
    return m;
}

// SceneRenderer::water_screen_rect() projects corners at ±0.5 for water drawn with this mesh, so
// the extents must stay the same.
MeshData make_plane() {
    MeshData m;
    const glm::vec3 n{0, 1, 0};
    m.add_vertex({-0.5f, 0, -0.5f}, n);
    m.add_vertex({0.5f, 0, -0.5f}, n);
    m.add_vertex({0.5f, 0, 0.5f}, n);
    m.add_vertex({-0.5f, 0, 0.5f}, n);
    m.indices = {0, 2, 1, 0, 3, 2};
    return m;
}

MeshData make_quad() {
    MeshData m;
    const glm::vec3 n{0, 0, 1};
    m.add_vertex({-0.5f, -0.5f, 0}, n);
    m.add_vertex({0.5f, -0.5f, 0}, n);
    m.add_vertex({0.5f, 0.5f, 0}, n);
    m.add_vertex({-0.5f, 0.5f, 0}, n);
    m.indices = {0, 1, 2, 0, 2, 3};
    return m;
}

glm::vec3 terrain_color(float height_fraction, float slope, float above_water, glm::vec4 low,
                        glm::vec4 high) {
    const glm::vec3 grass = glm::vec3(low) * (0.9f + 0.2f * height_fraction);
    const glm::vec3 rock{0.46f, 0.44f, 0.42f};
    const glm::vec3 dirt = glm::vec3(high);
    const glm::vec3 sand{0.82f, 0.74f, 0.52f};
    glm::vec3 c = glm::mix(grass, dirt, std::clamp((height_fraction - 0.55f) * 2.5f, 0.0f, 1.0f));
    // Slope is 1 − normal.y: rock begins at 0.35 and is complete at 0.6.
    c = glm::mix(c, rock, std::clamp((slope - 0.35f) * 4.0f, 0.0f, 1.0f));
    // Blended last, so sand covers dirt and rock alike: pure sand up to 0.4, half at 0.9.
    if (above_water < 1.2f) c = glm::mix(sand, c, std::clamp(above_water - 0.4f, 0.0f, 1.0f));
    return c;
}

namespace {

// The samples a terrain block spans: x0..x1 and z0..z1, corners included.
struct BlockCells {
    // As samples x1 and z1 are included, as cells they are the end: neighbouring blocks 0..16 and
    // 16..32 share sample 16.
    uint32_t x0, z0, x1, z1;
};

// A terrain block at half resolution inside, its edges at full resolution. Each coarse cell
// spans 2x2 fine cells; a cell on the block's edge takes the fine samples on that edge too,
// fanned from a corner on no split edge, so no triangle is degenerate.
MeshRange coarse_block(MeshData& m, const MeshRange& fine, const BlockCells& cells, uint32_t row) {
    const auto [x0, z0, x1, z1] = cells;
    const uint32_t wide = x1 - x0, deep = z1 - z0;
    // Returning the fine range keeps one coarse entry per block. A side of only two cells would
    // put every corner on a split edge, and the search for a free corner below would run off the
    // outline.
    if (wide % 2 != 0 || deep % 2 != 0 || wide < 4 || deep < 4) return fine;
    MeshRange range = fine;
    range.first = static_cast<uint32_t>(m.indices.size());
    auto at = [row](uint32_t x, uint32_t z) { return z * row + x; };
    for (uint32_t z = z0; z < z1; z += 2)
        for (uint32_t x = x0; x < x1; x += 2) {
            // The cell's outline in the fine triangles' winding: A, D, C, B with the edge
            // midpoints that lie on the block's edge.
            const bool left = x == x0, right = x + 2 == x1, near = z == z0, far = z + 2 == z1;
            if (!left && !right && !near && !far) {
                const uint32_t pa = at(x, z), pb = at(x + 2, z), pc = at(x + 2, z + 2),
                               pd = at(x, z + 2);
                m.indices.insert(m.indices.end(), {pa, pd, pb, pb, pd, pc});
                continue;
            }
            struct Point {
                uint32_t index;
                bool free;  // a corner on no split edge
            };
            Point outline[8];
            int count = 0;
            auto corner = [&](uint32_t px, uint32_t pz, bool edge1, bool edge2) {
                outline[count++] = {at(px, pz), !edge1 && !edge2};
            };
            auto midpoint = [&](bool split, uint32_t px, uint32_t pz) {
                if (split) outline[count++] = {at(px, pz), false};
            };
            corner(x, z, left, near);
            midpoint(left, x, z + 1);
            corner(x, z + 2, left, far);
            midpoint(far, x + 1, z + 2);
            corner(x + 2, z + 2, far, right);
            midpoint(right, x + 2, z + 1);
            corner(x + 2, z, right, near);
            midpoint(near, x + 1, z);
            int origin = 0;
            while (!outline[origin].free) ++origin;  // two coarse cells a side leave one free
            // A fan of count − 2 triangles: three for a cell on one edge, four at a block's
            // corner. A full 16 × 16 block comes to 160 triangles instead of 512.
            for (int k = 1; k + 1 < count; ++k)
                m.indices.insert(m.indices.end(),
                                 {outline[origin].index, outline[(origin + k) % count].index,
                                  outline[(origin + k + 1) % count].index});
        }
    range.count = static_cast<uint32_t>(m.indices.size()) - range.first;
    return range;
}

}  // namespace

MeshData make_terrain(const Terrain& terrain, glm::vec3 origin, glm::vec4 low_color,
                      glm::vec4 high_color, const std::vector<ShoreArea>& shores) {
    MeshData m;
    const int n = terrain.sample_count();
    // One sample has no cells, and n − 1 divides below.
    if (n < 2) return m;
    const std::vector<float>& h = terrain.heights();
    const float sx = terrain.generated_size_x(), sz = terrain.generated_size_z();
    const float dx = sx / static_cast<float>(n - 1), dz = sz / static_cast<float>(n - 1);
    // Keeps the height fraction finite on flat ground.
    const float relief = std::max(1e-3f, terrain.relief);
    auto at = [&](int x, int z) {
        return h[static_cast<size_t>(std::clamp(z, 0, n - 1)) * static_cast<size_t>(n) +
                 static_cast<size_t>(std::clamp(x, 0, n - 1))];
    };
    for (int z = 0; z < n; ++z)
        for (int x = 0; x < n; ++x) {
            const glm::vec3 p{origin.x - sx / 2 + static_cast<float>(x) * dx, origin.y + at(x, z),
                              origin.z - sz / 2 + static_cast<float>(z) * dz};
            // Central differences: ground rising 1 per unit along x gives (−1, 1, 0) before
            // normalizing.
            const glm::vec3 normal =
                glm::normalize(glm::vec3((at(x - 1, z) - at(x + 1, z)) / (2 * dx), 1.0f,
                                         (at(x, z - 1) - at(x, z + 1)) / (2 * dz)));
            float above_water = 1e9f;
            for (const ShoreArea& s : shores) {
                // Distance outside the rectangle on this axis, zero within it.
                const float ox = std::max(0.0f, std::abs(p.x - s.centre.x) - s.size.x / 2);
                const float oz = std::max(0.0f, std::abs(p.z - s.centre.z) - s.size.z / 2);
                const float reach = std::sqrt(ox * ox + oz * oz);
                // Distance counts as extra height, so sand fades inland: ground 0.3 above the
                // water is pure sand at the edge, but 4 units out it counts as 1.3 and gets none.
                if (reach < 6.0f)
                    above_water = std::min(above_water, p.y - s.centre.y + reach * 0.25f);
            }
            m.add_vertex(p, normal,
                         terrain_color((p.y - origin.y) / relief, 1.0f - normal.y, above_water,
                                       low_color, high_color));
        }
    const uint32_t row = static_cast<uint32_t>(n);
    const uint32_t block = kTerrainBlockCells;
    std::vector<BlockCells> spans;  // of each range, for its coarse copy
    for (uint32_t z0 = 0; z0 + 1 < row; z0 += block)
        for (uint32_t x0 = 0; x0 + 1 < row; x0 += block) {
            MeshRange range;
            range.first = static_cast<uint32_t>(m.indices.size());
            range.min = glm::vec3(1e30f);
            range.max = glm::vec3(-1e30f);
            const uint32_t z1 = std::min(z0 + block, row - 1), x1 = std::min(x0 + block, row - 1);
            for (uint32_t z = z0; z < z1; ++z)
                for (uint32_t x = x0; x < x1; ++x) {
                    const uint32_t a = z * row + x, b = a + row;
                    m.indices.insert(m.indices.end(), {a, b, a + 1, a + 1, b, b + 1});
                }
            // Runs to z1 and x1 inclusive, since the last cells' triangles use those samples;
            // bounds without them could cull a block still in view.
            for (uint32_t z = z0; z <= z1; ++z)
                for (uint32_t x = x0; x <= x1; ++x) {
                    const float* v = &m.vertices[static_cast<size_t>(z * row + x) * 9];
                    range.min = glm::min(range.min, glm::vec3(v[0], v[1], v[2]));
                    range.max = glm::max(range.max, glm::vec3(v[0], v[1], v[2]));
                }
            range.count = static_cast<uint32_t>(m.indices.size()) - range.first;
            m.ranges.push_back(range);
            spans.push_back({x0, z0, x1, z1});
        }
    // After every fine range, so those stay one contiguous run.
    for (size_t b = 0; b < m.ranges.size(); ++b)
        m.coarse_ranges.push_back(coarse_block(m, m.ranges[b], spans[b], row));
    return m;
}

}  // namespace wp
