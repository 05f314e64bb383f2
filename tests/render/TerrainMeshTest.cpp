// The terrain's mesh in blocks: a view that draws only some blocks must still be able to draw
// every cell, each once, and cull a block by its bounds without losing a vertex.
#include <gtest/gtest.h>

#include <set>
#include <tuple>

#include "platform/physics/terrain.h"
#include "render/meshes.h"

namespace {

TEST(TerrainMesh, BlocksCoverEveryTriangleOnceWithinTheirBounds) {
    // 97 samples split evenly into blocks; 40 leaves a partial block at the far edges.
    for (const int samples : {97, 40, 2}) {
        SCOPED_TRACE(samples);
        wp::Terrain terrain;
        terrain.size_x = 120;
        terrain.size_z = 80;
        terrain.resolution = samples;
        terrain.relief = 5;
        terrain.generate();
        const wp::MeshData m =
            wp::make_terrain(terrain, {3, 1, -2}, {0.3f, 0.6f, 0.2f, 1}, {0.5f, 0.4f, 0.3f, 1}, {});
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
        EXPECT_EQ(next, m.indices.size());
        EXPECT_EQ(triangles.size(), static_cast<size_t>(2 * cells * cells));
    }
}

}  // namespace
