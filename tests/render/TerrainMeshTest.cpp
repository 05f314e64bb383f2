// The terrain's mesh in blocks: a view that draws only some blocks must still be able to draw
// every cell, each once, and cull a block by its bounds without losing a vertex.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <tuple>

#include "platform/physics/terrain.h"
#include "render/meshes.h"

namespace {

// The mesh of a 120 x 80 m rolling ground of `samples` a side.
wp::MeshData terrain_mesh(int samples) {
    wp::Terrain terrain;
    terrain.size_x = 120;
    terrain.size_z = 80;
    terrain.resolution = samples;
    terrain.relief = 5;
    terrain.generate();
    return wp::make_terrain(terrain, {3, 1, -2}, {0.3f, 0.6f, 0.2f, 1}, {0.5f, 0.4f, 0.3f, 1}, {});
}

TEST(TerrainMesh, BlocksCoverEveryTriangleOnceWithinTheirBounds) {
    // 97 samples split evenly into blocks; 40 leaves a partial block at the far edges.
    for (const int samples : {97, 40, 2}) {
        SCOPED_TRACE(samples);
        const wp::MeshData m = terrain_mesh(samples);
        const int cells = samples - 1;
        const int per_side = (cells + wp::kTerrainBlockCells - 1) / wp::kTerrainBlockCells;
        EXPECT_EQ(m.ranges.size(), static_cast<size_t>(per_side * per_side));

        std::set<std::tuple<uint32_t, uint32_t, uint32_t>> triangles;
        uint32_t next = 0;
        for (const wp::MeshRange& r : m.ranges) {
            EXPECT_EQ(r.first, next);  // contiguous, in order
            ASSERT_EQ(r.count % 3, 0u);
            next = r.first + r.count;
            for (uint32_t i = r.first; i < r.first + r.count; i += 3) {
                triangles.insert({m.indices[i], m.indices[i + 1], m.indices[i + 2]});
                for (uint32_t k = 0; k < 3; ++k) {
                    const float* v = &m.vertices[static_cast<size_t>(m.indices[i + k]) * 9];
                    for (int axis = 0; axis < 3; ++axis) {
                        EXPECT_GE(v[axis], r.min[axis]);
                        EXPECT_LE(v[axis], r.max[axis]);
                    }
                }
            }
        }
        EXPECT_EQ(triangles.size(), static_cast<size_t>(2 * cells * cells));
        // The coarse blocks follow, one per block.
        ASSERT_EQ(m.coarse_ranges.size(), m.ranges.size());
        for (const wp::MeshRange& r : m.coarse_ranges)
            if (r.first >= next) next = r.first + r.count;
        EXPECT_EQ(next, m.indices.size());
    }
}

// Seen from above (x, z), in the winding of the fine triangles.
float signed_area(const wp::MeshData& m, uint32_t a, uint32_t b, uint32_t c) {
    auto xz = [&](uint32_t i) {
        const float* v = &m.vertices[static_cast<size_t>(i) * 9];
        return std::pair{v[0], v[2]};
    };
    const auto [ax, az] = xz(a);
    const auto [bx, bz] = xz(b);
    const auto [cx, cz] = xz(c);
    return ((bx - ax) * (cz - az) - (bz - az) * (cx - ax)) / 2;
}

// The edges used by one triangle of a range only: its outline. Where two blocks meet, their
// outlines must be the same segments, or the ground shows a crack.
std::set<std::pair<uint32_t, uint32_t>> outline(const wp::MeshData& m, const wp::MeshRange& r) {
    std::map<std::pair<uint32_t, uint32_t>, int> uses;
    for (uint32_t i = r.first; i < r.first + r.count; i += 3)
        for (uint32_t k = 0; k < 3; ++k) {
            const uint32_t a = m.indices[i + k], b = m.indices[i + (k + 1) % 3];
            ++uses[{std::min(a, b), std::max(a, b)}];
        }
    std::set<std::pair<uint32_t, uint32_t>> edges;
    for (const auto& [edge, n] : uses)
        if (n == 1) edges.insert(edge);
    return edges;
}

TEST(TerrainMesh, CoarseBlocksCoverTheSameGroundWithFewerTrianglesAndTheSameOutline) {
    // 97 samples: every block halves; 40: the partial blocks of 7 cells a side keep their
    // triangles; 6 samples: one block of 5 cells, too odd to halve.
    for (const int samples : {97, 40, 6}) {
        SCOPED_TRACE(samples);
        const wp::MeshData m = terrain_mesh(samples);
        ASSERT_EQ(m.coarse_ranges.size(), m.ranges.size());
        int halved = 0;
        for (size_t b = 0; b < m.ranges.size(); ++b) {
            SCOPED_TRACE(b);
            const wp::MeshRange& fine = m.ranges[b];
            const wp::MeshRange& coarse = m.coarse_ranges[b];
            EXPECT_EQ(coarse.min, fine.min);
            EXPECT_EQ(coarse.max, fine.max);
            ASSERT_EQ(coarse.count % 3, 0u);
            double fine_area = 0, coarse_area = 0;
            for (uint32_t i = fine.first; i < fine.first + fine.count; i += 3)
                fine_area += signed_area(m, m.indices[i], m.indices[i + 1], m.indices[i + 2]);
            const float winding = fine_area < 0 ? -1.0f : 1.0f;
            for (uint32_t i = coarse.first; i < coarse.first + coarse.count; i += 3) {
                const float area = signed_area(m, m.indices[i], m.indices[i + 1], m.indices[i + 2]);
                // Same winding as the fine triangles, none degenerate.
                EXPECT_GT(area * winding, 1e-3f);
                coarse_area += area;
            }
            EXPECT_NEAR(coarse_area, fine_area, std::abs(fine_area) * 1e-4);
            EXPECT_EQ(outline(m, coarse), outline(m, fine));
            if (coarse.first != fine.first) {
                ++halved;
                EXPECT_LT(coarse.count, fine.count / 2);
            }
        }
        EXPECT_EQ(halved, samples == 97 ? 36 : samples == 40 ? 4 : 0);
    }
}

}  // namespace
