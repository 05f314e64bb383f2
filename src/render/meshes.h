// Generated meshes for the shapes a Visual can ask for, in unit size (centred on the
// origin, extents 1 along each axis), and the terrain as a lit, coloured height field.
#pragma once

#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace wp {

class Terrain;

// A run of a mesh's indices and the world bounds of the vertices they use.
struct MeshRange {
    uint32_t first = 0;  // first index
    uint32_t count = 0;  // indices
    glm::vec3 min{0.0f};
    glm::vec3 max{0.0f};
};

struct MeshData {
    std::vector<float> vertices;  // position xyz, normal xyz, colour rgb per vertex
    std::vector<uint32_t> indices;  // triangles
    // Parts that can be drawn alone (the terrain's blocks); empty for the shapes.
    std::vector<MeshRange> ranges;
    // The same parts with fewer triangles, for the distance (the terrain's blocks at half
    // resolution inside); one per range, after all of them in the indices.
    std::vector<MeshRange> coarse_ranges;
    void add_vertex(glm::vec3 p, glm::vec3 n, glm::vec3 c = glm::vec3(1.0f));
    size_t vertex_count() const { return vertices.size() / 9; }
};

MeshData make_box();
MeshData make_sphere(int rings, int segments);
// A capsule of height 1 and diameter 1 (hemispheres of radius 0.5 over a zero-length
// cylinder stretched by the object's scale).
MeshData make_capsule(int rings, int segments);
// A quad in the XZ plane, normal +Y.
MeshData make_plane();
// A quad in the XY plane facing +Z (turned to the camera when drawn).
MeshData make_quad();

// A flat rectangle on the ground the terrain is coloured for (water: sand along its shore).
struct ShoreArea {
    glm::vec3 centre{0.0f};
    glm::vec3 size{0.0f};
};
// Cells per side of one block of the terrain's mesh (one MeshRange): a view draws only the
// blocks it sees, and a software renderer pays for every vertex it transforms.
constexpr int kTerrainBlockCells = 16;

// The terrain in world space, coloured by height and slope: grass on gentle ground, rock on
// steep ground and high up, sand by the water. Its indices come block by block, each block
// one range, then each block again as a coarse range: every second sample inside, every
// sample along the block's edges, so a coarse block meets a fine or a coarse neighbour
// without a crack. A block with an odd number of cells a side keeps its fine triangles.
MeshData make_terrain(const Terrain& terrain, glm::vec3 origin, glm::vec4 low_color,
                      glm::vec4 high_color, const std::vector<ShoreArea>& shores);

// Terrain colour at one sample, shared by the mesh and the minimap.
glm::vec3 terrain_color(float height_fraction, float slope, float above_water, glm::vec4 low,
                        glm::vec4 high);

}  // namespace wp
