// SceneRenderer: draws what the open scenes hold, read only — every active object's Visual,
// the terrain, the water surfaces (objects tagged "Water") and the view of ViewPose — with a
// sky gradient and sun, distance fog, one sun light (diffuse and ambient) and a shadow map
// for the visuals that cast shadows. GL ES 3.0 only.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <epoxy/gl.h>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "render/animal_rig.h"
#include "render/gl_util.h"

namespace wp {

class Engine;
class GameObject;
class Terrain;
class Visual;

struct RenderStats {
    uint64_t triangles = 0;
    int draw_calls = 0;
};

class SceneRenderer {
public:
    SceneRenderer() = default;
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    // Builds shaders and meshes; needs a current GL ES 3.0 context.
    bool init(std::string* error);
    // Draws the scene into the current framebuffer of `width` × `height` pixels.
    void draw(const Engine& engine, int width, int height);
    const RenderStats& stats() const { return stats_; }

private:
    struct Instance {
        glm::mat4 model;
        glm::vec4 color;
    };
    enum Batch { BoxBatch, SphereBatch, CapsuleBatch, PlaneBatch, QuadBatch, BatchCount };
    struct AnimalState {
        float cycle = 0;
        double last_time = -1;
        std::map<std::string, int, std::less<>> trigger_counts;
        std::map<std::string, float, std::less<>> trigger_age;  // seconds since fired
        std::map<std::string, float, std::less<>> held;  // smoothed bool weights
        bool seen = false;
    };
    struct TerrainMesh {
        const Terrain* terrain = nullptr;
        int samples = 0;
        float size_x = 0, size_z = 0;
        glm::vec3 origin{0.0f};
        GpuMesh mesh;
    };

    void collect(const Engine& engine, const glm::vec3& eye, const glm::vec3& view_dir);
    void add_visual(const GameObject& object, const Visual& visual, const glm::vec3& eye,
                    const glm::vec3& view_dir);
    void add_animal(const GameObject& object, const Visual& visual, const glm::mat4& world);
    TerrainMesh* terrain_mesh(const GameObject& object, const Visual& visual, const Terrain& t);
    void draw_batches(const std::vector<Instance> (&batches)[BatchCount], GLuint program);
    void draw_terrains(GLuint program);

    GLuint lit_ = 0, depth_ = 0, sky_ = 0, water_ = 0;
    GLuint instance_buffer_ = 0;
    GLuint shadow_fbo_ = 0, shadow_tex_ = 0;
    GLuint sky_vao_ = 0;
    GpuMesh meshes_[BatchCount];
    std::vector<Instance> opaque_[BatchCount];
    std::vector<Instance> shadow_[BatchCount];
    std::vector<Instance> transparent_[BatchCount];
    std::vector<Instance> water_instances_;
    std::vector<const GameObject*> terrain_objects_;
    std::vector<std::unique_ptr<TerrainMesh>> terrains_;
    std::unordered_map<const GameObject*, AnimalState> animals_;
    glm::mat4 view_proj_{1.0f};
    glm::mat4 light_vp_{1.0f};
    glm::vec3 eye_{0.0f};
    float time_ = 0;
    float frame_delta_ = 0;
    double last_real_time_ = -1;
    uint64_t frame_ = 0;
    RenderStats stats_;
};

}  // namespace wp
