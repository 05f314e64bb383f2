// SceneRenderer: draws what the open scenes hold — every active object's Visual, the terrain,
// the water surfaces (objects tagged "Water") — through the scene's cameras, with a sky
// gradient and sun, distance fog, one sun light (diffuse and ambient) and a shadow map for
// the visuals that cast shadows. GL ES 3.0 only.
//
// Each frame: every camera of Camera::render_order() (reflection cameras, lowest depth,
// first) between its render_begin() and render_end(), into its target texture when it has
// one; then the screen's camera (the main camera, or the ViewPose in scenes without one).
// A mirrored camera (a reflection) is drawn only when a water surface that samples its
// texture lies in the main view on its mirror plane; of several such cameras sharing one
// texture only the one of the nearest surface is drawn, since the last drawn would win.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <epoxy/gl.h>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "render/animal_rig.h"
#include "render/gl_util.h"

namespace wp {

class Camera;
class Engine;
class GameObject;
class Material;
class Terrain;
class Visual;
struct ViewPose;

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
    enum Batch { BoxBatch, SphereBatch, CapsuleBatch, PlaneBatch, QuadBatch, BatchCount };
    struct Instance {
        glm::mat4 model;
        glm::vec4 color;
    };
    struct WaterInstance {
        Instance instance{};
        const Material* material = nullptr;  // may be null: the plain water look
    };
    // What one camera sees.
    struct View {
        glm::mat4 view_proj{1.0f};
        glm::mat4 sky_view_proj{1.0f};  // without an oblique near plane
        glm::mat4 cull{1.0f};  // what lies outside its frustum is not drawn
        glm::mat4 projection{1.0f};
        glm::vec3 eye{0.0f};
        glm::vec3 forward{0, 0, 1};
        uint32_t culling_mask = 0xFFFFFFFFu;
        bool advance = true;  // animals move on (once per frame, in the main view)
        // Ground blocks nearer than this are drawn at full resolution, the others coarse.
        float fine_ground = 1e30f;  // [Units: m]
        bool shadows = true;  // whether it looks up the sun's shadow map
    };
    // What collect() fills, kept aside while another camera collects.
    struct Lists {
        std::vector<Instance> opaque[BatchCount];
        std::vector<Instance> shadow[BatchCount];
        std::vector<Instance> transparent[BatchCount];
        std::vector<WaterInstance> water;
        std::vector<const GameObject*> terrain;
    };
    // A render texture's GPU side, keyed by the texture's id().
    struct Target {
        // Two pictures in turn: the one drawn last frame is the one the water shows.
        GLuint fbo[2] = {0, 0}, color[2] = {0, 0};
        GLuint depth = 0;
        int next = 0;  // the one drawn this frame
        int width = 0, height = 0;
        bool used = false;
    };
    // A reflection's picture and where it belongs: the texture, its RenderTexture's id, the
    // mirror plane (n, w: n·p + w = 0) and each water material's "_ProjMatrix" at the time.
    struct Reflection {
        GLuint tex = 0;
        uint64_t id = 0;
        glm::vec4 plane{0.0f};
        std::unordered_map<const Material*, glm::mat4> projections;
    };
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
        std::vector<MeshRange> blocks;  // drawn one by one, those in view
        std::vector<MeshRange> coarse;  // the same blocks for the distance
    };
    // Which of the ground's blocks a pass draws, and with which programs.
    struct GroundPass {
        GLuint shadowed = 0;  // for blocks a shadow may fall on
        GLuint plain = 0;  // for the others
        bool near_water_only = false;  // the depth texture: only where the shore can show
    };

    // The main view's lists, kept aside while other cameras collect theirs.
    struct ParkedLists {
        Lists lists;
        bool parked = false;
    };
    // The sun's depth seen from above what the player looks at, for the shadows.
    struct ShadowMap {
        GLuint fbo = 0, tex = 0;
        glm::mat4 light_vp{1.0f};
        // Where in the map (light clip x0 y0 x1 y1) the casters lie; empty when x0 > x1.
        glm::vec4 rect{1.0f, 1.0f, -1.0f, -1.0f};
    };

    // The steps of draw(), in their order.
    void begin_frame(const Engine& engine);
    // Sets the aspect of cameras that draw to the screen and frees the targets of textures
    // no camera draws to any more.
    void prepare_targets(const std::vector<Camera*>& order, float aspect);
    void show_last_frame_pictures();
    void find_sun(const Engine& engine);
    View screen_view(const Camera* screen, const ViewPose& pose, float aspect);
    void build_ground_meshes();
    // Aims the map drawn this frame, the casters it keeps moved into `casters`.
    ShadowMap& aim_shadow_map(const ViewPose& pose, const View& main, Lists& casters);
    void draw_cameras(const Engine& engine, const std::vector<Camera*>& order, Camera* screen,
                      const View& main, int width, int height);
    void draw_shadow_map(ShadowMap& next, const Lists& casters, int width, int height);

    static View camera_view(const Camera& c, const glm::mat4& sky_projection);
    void draw_screen(Camera& screen, const View& main, int width, int height);
    void draw_camera(const Engine& engine, Camera& c, const View& main, const Camera* reflection,
                     int width, int height, ParkedLists& parked);
    void park(ParkedLists& parked);
    void unpark(ParkedLists& parked);
    void collect(const Engine& engine, const View& view);
    void add_visual(const GameObject& object, const Visual& visual, const View& view);
    void draw_view(const View& view, GLuint framebuffer, int width, int height, bool main);
    void draw_water(const View& view, int width, int height);
    void draw_depth_texture(const View& view, int width, int height);
    Target* target_for(const Camera& camera);
    void swap_lists(Lists& other);
    const Camera* pick_reflection(const View& main, const Camera* screen);
    void add_animal(const GameObject& object, const Visual& visual, const glm::mat4& world,
                    bool casts);
    TerrainMesh* terrain_mesh(const GameObject& object, const Visual& visual, const Terrain& t);
    // With `cull_boxes`, the boxes are drawn with their back faces culled.
    void draw_batches(const std::vector<Instance> (&batches)[BatchCount], GLuint program,
                      bool cull_boxes = false);
    void draw_terrains(const View& view, const GroundPass& pass);
    void set_lit_uniforms(GLuint program, const View& view, float emissive);
    // Drops the casters outside `map` and bounds the rest (its rect).
    void fit_shadow_casters(ShadowMap& map);
    bool shadow_may_fall(const MeshRange& block) const;
    // Where on the picture (0..1, x0 y0 x1 y1) the water surfaces lie, those on `plane` only
    // when it is set; x0 > x1 when none does.
    glm::vec4 water_screen_rect(const View& view, const glm::vec4* plane) const;

    GLuint lit_ = 0, lit_plain_ = 0, depth_ = 0, sky_ = 0, water_ = 0;
    // Two maps, drawn in turn: the one drawn last and the one drawn this frame.
    ShadowMap shadows_[2];
    int latest_shadow_ = 0;
    const ShadowMap* lighting_ = &shadows_[0];  // what the view being drawn samples
    std::vector<std::pair<float, const MeshRange*>> visible_blocks_;  // reused each pass
    std::unordered_map<uint64_t, Target> targets_;
    // The scene's depth seen by the view camera, for the water's shore line: two in turn,
    // as the reflection's pictures (drawn_depth_ this frame, shown_depth_ the last; 0: none).
    GLuint scene_depth_fbo_[2] = {0, 0}, scene_depth_tex_[2] = {0, 0};
    int scene_depth_w_ = 0, scene_depth_h_ = 0;
    GLuint drawn_depth_ = 0, shown_depth_ = 0;
    glm::vec2 near_far_{0.1f, 700.0f};  // the view camera's planes [Units: m]
    // The mirror plane of the reflection picked this frame.
    glm::vec4 reflection_plane_{0.0f};
    // The reflection drawn this frame, and the one the water shows (drawn in the last).
    Reflection drawn_, shown_;
    // Where on the picture (0..1, x0 y0 x1 y1) the water that shows the reflection lies.
    glm::vec4 reflection_rect_{0.0f, 0.0f, 1.0f, 1.0f};
    GLuint instance_buffer_ = 0;
    GLuint sky_vao_ = 0;
    GpuMesh meshes_[BatchCount];
    std::vector<Instance> opaque_[BatchCount];
    std::vector<Instance> shadow_[BatchCount];
    std::vector<Instance> transparent_[BatchCount];
    std::vector<WaterInstance> water_instances_;
    std::vector<const GameObject*> terrain_objects_;
    std::vector<std::unique_ptr<TerrainMesh>> terrains_;
    std::unordered_map<const GameObject*, AnimalState> animals_;
    glm::vec3 sun_direction_{0, 1, 0};  // towards the sun
    glm::vec3 sun_color_{1.0f};
    bool advance_ = true;
    bool invert_ = false;
    float time_ = 0;
    float frame_delta_ = 0;
    double last_real_time_ = -1;
    uint64_t frame_ = 0;
    RenderStats stats_;
};

}  // namespace wp
