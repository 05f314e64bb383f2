#include "render/scene_renderer.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/actors/animator.h"
#include "platform/actors/character_controller.h"
#include "platform/actors/creature_ai.h"
#include "platform/actors/effect.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/visual.h"
#include "platform/graphics/camera.h"
#include "platform/graphics/light.h"
#include "platform/graphics/material.h"
#include "platform/graphics/render_state.h"
#include "platform/graphics/shader.h"
#include "platform/graphics/texture.h"
#include "platform/physics/terrain.h"
#include "platform/ui/view_pose.h"
#include "render/shaders/shaders.h"
#include "render/sky_outline.h"

namespace wp {
namespace {

constexpr int kShadowSize = 1024;
constexpr float kShadowHalfExtent = 45.0f;  // [Units: m] around the view's focus
constexpr float kFarPlane = 700.0f;
// Ground within this reach of the eye is drawn at full resolution, beyond it coarse: from the
// character's camera the coarse blocks begin past the ground it walks on. A reflection, a
// rippled picture of a small part of the view, takes coarse ground sooner.
constexpr float kFineGroundReach = 40.0f;  // [Units: m]
constexpr float kReflectedFineGroundReach = 15.0f;  // [Units: m]
constexpr float kDrawDistance = 320.0f;  // objects beyond are fogged out entirely
// Visuals smaller than this (the length of their extents) are left out of the reflection
// beyond kSmallReflectedReach and cast no shadow beyond kSmallShadowReach. [Units: m]
constexpr float kSmallSize = 2.5f;
constexpr float kSmallReflectedReach = 60.0f;
constexpr float kSmallShadowReach = 35.0f;
// Towards the sun, and its light, in scenes without a directional Light.
const glm::vec3 kSunDirection = glm::normalize(glm::vec3(0.45f, 0.78f, 0.32f));
const glm::vec3 kSunColor{1.0f, 0.95f, 0.85f};
const glm::vec3 kFogColor{0.72f, 0.80f, 0.88f};

// The view camera's depth texture is drawn at this fraction of the screen's size: the shore
// line needs no more, and a software renderer pays for every pixel.
constexpr int kDepthTextureDivisor = 2;

// Whether a sphere lies at least partly inside the frustum of `m` (clip = m × world).
bool in_frustum(const glm::mat4& m, const glm::vec3& centre, float radius) {
    const glm::vec4 row0(m[0][0], m[1][0], m[2][0], m[3][0]);
    const glm::vec4 row1(m[0][1], m[1][1], m[2][1], m[3][1]);
    const glm::vec4 row2(m[0][2], m[1][2], m[2][2], m[3][2]);
    const glm::vec4 row3(m[0][3], m[1][3], m[2][3], m[3][3]);
    const glm::vec4 p(centre, 1.0f);
    for (const glm::vec4& plane :
         {row3 + row0, row3 - row0, row3 + row1, row3 - row1, row3 + row2, row3 - row2}) {
        const float length = glm::length(glm::vec3(plane));
        if (length < 1e-6f) continue;
        if (glm::dot(plane, p) / length < -radius) return false;
    }
    return true;
}

// Whether an axis-aligned box lies at least partly inside the frustum of `m`.
bool box_in_frustum(const glm::mat4& m, const glm::vec3& lo, const glm::vec3& hi) {
    const glm::vec4 row0(m[0][0], m[1][0], m[2][0], m[3][0]);
    const glm::vec4 row1(m[0][1], m[1][1], m[2][1], m[3][1]);
    const glm::vec4 row2(m[0][2], m[1][2], m[2][2], m[3][2]);
    const glm::vec4 row3(m[0][3], m[1][3], m[2][3], m[3][3]);
    for (const glm::vec4& plane :
         {row3 + row0, row3 - row0, row3 + row1, row3 - row1, row3 + row2, row3 - row2}) {
        // The corner furthest along the plane's normal.
        const glm::vec4 p(plane.x >= 0 ? hi.x : lo.x, plane.y >= 0 ? hi.y : lo.y,
                          plane.z >= 0 ? hi.z : lo.z, 1.0f);
        if (glm::dot(plane, p) < 0) return false;
    }
    return true;
}

// The part `r` (x0 y0 x1 y1 of 0..1 screen coordinates) of the view `m`, as a view whose
// frustum is only that part.
glm::mat4 crop(const glm::mat4& m, const glm::vec4& r) {
    const glm::vec2 lo = glm::vec2(r.x, r.y) * 2.0f - 1.0f;
    const glm::vec2 hi = glm::vec2(r.z, r.w) * 2.0f - 1.0f;
    const glm::vec2 size = glm::max(hi - lo, glm::vec2(1e-4f));
    glm::mat4 c(1.0f);  // x' = (2x - (lo + hi) w) / (hi - lo), y' likewise
    c[0][0] = 2.0f / size.x;
    c[1][1] = 2.0f / size.y;
    c[3][0] = -(lo.x + hi.x) / size.x;
    c[3][1] = -(lo.y + hi.y) / size.y;
    return c * m;
}

// Limits drawing to the part `r` (x0 y0 x1 y1 of 0..1) of a `w` × `h` picture, `extra`
// pixels wider and taller.
void scissor_to(const glm::vec4& r, float w, float h, GLsizei extra) {
    glEnable(GL_SCISSOR_TEST);
    glScissor(static_cast<GLint>(r.x * w), static_cast<GLint>(r.y * h),
              static_cast<GLsizei>(std::ceil((r.z - r.x) * w)) + extra,
              static_cast<GLsizei>(std::ceil((r.w - r.y) * h)) + extra);
}

// How far past a water surface's edge the ground still matters to its shore line. [Units: m]
constexpr float kShoreMargin = 3.0f;

glm::mat4 world_matrix(const GameObject& object) {
    const Transform& t = object.transform();
    return glm::translate(glm::mat4(1.0f), t.position()) * glm::mat4_cast(t.rotation());
}

}  // namespace

SceneRenderer::~SceneRenderer() {
    for (GpuMesh& m : meshes_) m.release();
    for (auto& t : terrains_) t->mesh.release();
    if (instance_buffer_ != 0) glDeleteBuffers(1, &instance_buffer_);
    for (ShadowMap& map : shadows_) {
        if (map.tex != 0) glDeleteTextures(1, &map.tex);
        if (map.fbo != 0) glDeleteFramebuffers(1, &map.fbo);
    }
    if (sky_vao_ != 0) glDeleteVertexArrays(1, &sky_vao_);
    for (auto& [id, t] : targets_) {
        glDeleteFramebuffers(2, t.fbo);
        glDeleteTextures(2, t.color);
        glDeleteRenderbuffers(1, &t.depth);
    }
    if (scene_depth_fbo_[0] != 0) glDeleteFramebuffers(2, scene_depth_fbo_);
    if (scene_depth_tex_[0] != 0) glDeleteTextures(2, scene_depth_tex_);
    for (GLuint p : {lit_, lit_plain_, depth_, sky_, water_})
        if (p != 0) glDeleteProgram(p);
}

bool SceneRenderer::init(std::string* error) {
    using namespace shaders;
    // GLSL has no includes: the instanced vertex shaders follow the layout they share, and
    // the lit fragment shader its version line and, for the shadowed program, its switch.
    const auto instanced = [](std::string_view body) {
        return std::string(kInstancedInputs).append(body);
    };
    const std::string lit_vertex = instanced(kLitVertex);
    const std::string shadowed =
        std::string("#version 300 es\n#define WITH_SHADOW 1\n").append(kLitFragment);
    const std::string plain = std::string("#version 300 es\n").append(kLitFragment);
    lit_ = build_program(lit_vertex, shadowed, error);
    lit_plain_ = lit_ != 0 ? build_program(lit_vertex, plain, error) : 0;
    depth_ = lit_plain_ != 0 ? build_program(instanced(kDepthVertex), kDepthFragment, error) : 0;
    sky_ = depth_ != 0 ? build_program(kSkyVertex, kSkyFragment, error) : 0;
    water_ = sky_ != 0 ? build_program(instanced(kWaterVertex), kWaterFragment, error) : 0;
    if (water_ == 0) return false;

    glGenBuffers(1, &instance_buffer_);
    meshes_[BoxBatch].upload(make_box(), instance_buffer_);
    // Round shapes are small props here (a lamp, a buoy): 8 rings of 12 look round at any
    // size they are seen at.
    meshes_[SphereBatch].upload(make_sphere(8, 12), instance_buffer_);
    meshes_[CapsuleBatch].upload(make_capsule(8, 12), instance_buffer_);
    meshes_[PlaneBatch].upload(make_plane(), instance_buffer_);
    meshes_[QuadBatch].upload(make_quad(), instance_buffer_);
    glGenVertexArrays(1, &sky_vao_);

    for (ShadowMap& map : shadows_) {
        glGenTextures(1, &map.tex);
        glBindTexture(GL_TEXTURE_2D, map.tex);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kShadowSize, kShadowSize, 0,
                     GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        glGenFramebuffers(1, &map.fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, map.fbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, map.tex, 0);
        const GLenum none = GL_NONE;
        glDrawBuffers(1, &none);
        const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        // Until it is first drawn a map shades nothing.
        glClear(GL_DEPTH_BUFFER_BIT);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        if (!complete) {
            if (error != nullptr) *error = "the shadow map framebuffer is incomplete";
            return false;
        }
    }
    return true;
}

SceneRenderer::TerrainMesh* SceneRenderer::terrain_mesh(const GameObject& object,
                                                        const Visual& visual, const Terrain& t) {
    const glm::vec3 origin = object.transform().position();
    for (auto& m : terrains_)
        if (m->terrain == &t && m->samples == t.sample_count() &&
            m->size_x == t.generated_size_x() && m->size_z == t.generated_size_z() &&
            m->origin == origin)
            return m.get();
    // Sand along the shores of the water surfaces seen this frame.
    std::vector<ShoreArea> shores;
    for (const WaterInstance& water : water_instances_) {
        const glm::mat4& w = water.instance.model;
        shores.push_back(
            {glm::vec3(w[3]), {glm::length(glm::vec3(w[0])), 0, glm::length(glm::vec3(w[2]))}});
    }
    auto mesh = std::make_unique<TerrainMesh>();
    mesh->terrain = &t;
    mesh->samples = t.sample_count();
    mesh->size_x = t.generated_size_x();
    mesh->size_z = t.generated_size_z();
    mesh->origin = origin;
    const MeshData data = make_terrain(t, origin, visual.color, visual.accent, shores);
    mesh->blocks = data.ranges;
    mesh->coarse = data.coarse_ranges;
    mesh->mesh.upload(data, 0);
    // Terrains that are gone free their meshes.
    std::erase_if(terrains_, [&](const std::unique_ptr<TerrainMesh>& m) {
        if (m->terrain != &t) return false;
        m->mesh.release();
        return true;
    });
    terrains_.push_back(std::move(mesh));
    return terrains_.back().get();
}

void SceneRenderer::add_animal(const GameObject& object, const Visual& visual,
                               const glm::mat4& world, bool casts) {
    AnimalState& state = animals_[&object];
    state.seen = true;
    const auto* animator = object.get_component<Animator>();
    AnimalPose pose;
    pose.time = time_;
    const float dt = advance_ ? frame_delta_ : 0.0f;
    if (animator != nullptr) {
        pose.speed = animator->get_float("speed");
        if (const auto* controller = object.get_component<CharacterController>())
            pose.speed = std::max(pose.speed, controller->speed());
        for (const VisualMotion& m : visual.motions) {
            float w = 0;
            switch (m.kind) {
                case VisualMotion::Kind::Trigger: {
                    // Read-only: a trigger fired since the last frame restarts its motion.
                    const int count = animator->trigger_count(m.parameter);
                    auto [it, inserted] = state.trigger_counts.try_emplace(m.parameter, count);
                    float& age = state.trigger_age.try_emplace(m.motion, 10.0f).first->second;
                    if (advance_ && !inserted && count != it->second) age = 0;
                    it->second = count;
                    age += dt;
                    // Up in 0.12 s, held, down by 0.6 s.
                    w = age < 0.12f ? age / 0.12f
                                    : std::clamp(1.0f - (age - 0.35f) / 0.25f, 0.0f, 1.0f);
                    break;
                }
                case VisualMotion::Kind::Bool: {
                    // An animal first drawn mid-way (a picture taken behind a panel that
                    // stops play, a character that died out of view) shows its state as it
                    // is: a dead one lies, it does not stand until time moves.
                    const float goal = animator->get_bool(m.parameter) ? 1.0f : 0.0f;
                    float& h = state.held.try_emplace(m.motion, goal).first->second;
                    h += std::clamp(goal - h, -dt * 4.0f, dt * 4.0f);
                    w = h;
                    break;
                }
                case VisualMotion::Kind::LayerWeight:
                    w = animator->layer_weight(std::atoi(m.parameter.c_str()));
                    break;
            }
            pose.weights[m.motion] = std::max(pose.weight(m.motion), w);
        }
        // Prey standing still graze now and then; prey running flee.
        if (const auto* ai = object.get_component<CreatureAI>();
            ai != nullptr && ai->temper == CreatureTemper::Prey && !ai->is_dead()) {
            if (pose.speed < 0.2f)
                pose.weights["graze"] = std::clamp(
                    std::sin(time_ * 0.5f +
                             static_cast<float>(reinterpret_cast<uintptr_t>(&object) % 97)) *
                            2.0f +
                        0.6f,
                    0.0f, 1.0f);
            if (pose.speed > ai->walk_speed * 2) pose.weights["flee"] = 1;
        }
    } else {
        // No animation state: a carcass, lying on its side.
        pose.weights["fall"] = 1;
    }
    state.cycle += pose.speed * dt / stride_per_radian(visual.size);
    pose.cycle = state.cycle;
    const glm::mat4 base = glm::translate(world, visual.offset);
    for (const RigPart& part : build_animal(visual.size, visual.color, visual.accent, pose)) {
        const Instance instance{base * part.model, part.color};
        opaque_[BoxBatch].push_back(instance);
        if (casts) shadow_[BoxBatch].push_back(instance);
    }
}

void SceneRenderer::add_visual(const GameObject& object, const Visual& visual, const View& view) {
    const int layer = object.layer();
    if (layer < 0 || layer >= 32 || (view.culling_mask & (1u << layer)) == 0) return;
    const glm::vec3& eye = view.eye;
    // An effect shows only while it plays.
    if (const auto* effect = object.get_component<Effect>();
        effect != nullptr && !effect->is_playing())
        return;
    const glm::vec3 position = object.transform().position();
    bool casts = visual.cast_shadow;
    if (visual.shape != VisualShape::Terrain) {
        const glm::vec3 to = position - eye;
        const float distance = glm::length(to);
        const float radius = glm::length(visual.size) + 1.0f;
        if (distance > kDrawDistance + radius) return;
        // Culled by the plain projection: an oblique near plane tilts the far plane too.
        if (!in_frustum(view.cull, position + visual.offset, radius)) return;
        // Small things far off: a few pixels in a reflection, a speck of shadow.
        const bool small = glm::length(visual.size) < kSmallSize;
        if (small && !view.advance && distance > kSmallReflectedReach) return;
        if (small && distance > kSmallShadowReach) casts = false;
    }
    const glm::mat4 world = world_matrix(object);
    const glm::vec3 scale = visual.size * object.transform().lossy_scale();
    const glm::mat4 model = glm::scale(glm::translate(world, visual.offset), scale);
    // A material's colour stands in for the Visual's (a material cycler shows through it).
    glm::vec4 color = visual.color;
    if (visual.material && visual.material->has_color("_Color") && !object.compare_tag("Water"))
        color = visual.material->get_color("_Color");
    const bool transparent = color.a < 0.99f;
    auto put = [&](Batch batch, const glm::mat4& m) {
        const Instance instance{m, color};
        (transparent ? transparent_ : opaque_)[batch].push_back(instance);
        if (casts && !transparent) shadow_[batch].push_back(instance);
    };
    switch (visual.shape) {
        case VisualShape::Box:
            put(BoxBatch, model);
            break;
        case VisualShape::Sphere:
            put(SphereBatch, model);
            break;
        case VisualShape::Capsule:
            put(CapsuleBatch, model);
            break;
        case VisualShape::Plane:
            if (object.compare_tag("Water"))
                water_instances_.push_back({{glm::scale(glm::translate(world, visual.offset),
                                                        glm::vec3(scale.x, 1, scale.z)),
                                             visual.color},
                                            visual.material.get()});
            else
                put(PlaneBatch,
                    glm::translate(model, glm::vec3(0, 0.02f / std::max(scale.y, 1e-3f), 0)));
            break;
        case VisualShape::Billboard: {
            // Turned to face the eye, upright.
            glm::vec3 face = eye - position;
            face.y = 0;
            const float yaw = glm::length(face) > 1e-4f ? std::atan2(face.x, face.z) : 0.0f;
            glm::mat4 m = glm::translate(glm::mat4(1.0f),
                                         position + visual.offset + glm::vec3(0, scale.y / 2, 0));
            m = glm::rotate(m, yaw, glm::vec3(0, 1, 0));
            m = glm::scale(m, scale);
            const Instance instance{m, color};
            (transparent ? transparent_ : opaque_)[QuadBatch].push_back(instance);
            break;
        }
        case VisualShape::Quadruped:
            add_animal(object, visual, world, casts);
            break;
        case VisualShape::Terrain:
            terrain_objects_.push_back(&object);
            break;
    }
}

void SceneRenderer::collect(const Engine& engine, const View& view) {
    advance_ = view.advance;
    for (auto& b : opaque_) b.clear();
    for (auto& b : shadow_) b.clear();
    for (auto& b : transparent_) b.clear();
    water_instances_.clear();
    terrain_objects_.clear();
    if (view.advance)
        for (auto& [object, state] : animals_) state.seen = false;
    std::vector<const GameObject*> stack;
    for (Scene* scene : engine.loaded_scenes())
        for (auto it = scene->roots().rbegin(); it != scene->roots().rend(); ++it)
            stack.push_back(it->get());
    while (!stack.empty()) {
        const GameObject* object = stack.back();
        stack.pop_back();
        if (!object->active_in_hierarchy()) continue;
        for (const auto& c : object->components())
            if (const auto* visual = dynamic_cast<const Visual*>(c.get());
                visual != nullptr && visual->is_running())
                add_visual(*object, *visual, view);
        for (auto it = object->children().rbegin(); it != object->children().rend(); ++it)
            stack.push_back(it->get());
    }
    // Animals not drawn this frame forget their state (their objects may be gone).
    if (view.advance) std::erase_if(animals_, [](const auto& entry) { return !entry.second.seen; });
}

void SceneRenderer::draw_batches(const std::vector<Instance> (&batches)[BatchCount],
                                 GLuint /*program*/, bool cull_boxes) {
    for (int b = 0; b < BatchCount; ++b) {
        const std::vector<Instance>& list = batches[b];
        if (list.empty()) continue;
        // Only the box's faces all wind counter-clockwise seen from outside; planes and quads
        // are seen from both sides.
        if (cull_boxes) {
            if (b == BoxBatch)
                glEnable(GL_CULL_FACE);
            else
                glDisable(GL_CULL_FACE);
        }
        glBindBuffer(GL_ARRAY_BUFFER, instance_buffer_);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.size() * sizeof(Instance)),
                     list.data(), GL_STREAM_DRAW);
        glBindVertexArray(meshes_[b].vao);
        glDrawElementsInstanced(GL_TRIANGLES, meshes_[b].index_count, GL_UNSIGNED_INT, nullptr,
                                static_cast<GLsizei>(list.size()));
        stats_.triangles += static_cast<uint64_t>(meshes_[b].index_count / 3) * list.size();
        ++stats_.draw_calls;
    }
    glBindVertexArray(0);
}

void SceneRenderer::draw_terrains(const View& view, const GroundPass& pass) {
    // Water footprints (x0 z0 x1 z1), widened by the sand the foam runs up.
    std::vector<glm::vec4> shores;
    if (pass.near_water_only)
        for (const WaterInstance& water : water_instances_) {
            const glm::mat4& w = water.instance.model;
            const glm::vec3 c(w[3]);
            const float hx = (std::abs(w[0].x) + std::abs(w[2].x)) * 0.5f + kShoreMargin;
            const float hz = (std::abs(w[0].z) + std::abs(w[2].z)) * 0.5f + kShoreMargin;
            shores.emplace_back(c.x - hx, c.z - hz, c.x + hx, c.z + hz);
        }
    GLuint current = 0;
    for (const GameObject* object : terrain_objects_) {
        const auto* terrain = object->get_component<Terrain>();
        const auto* visual = object->get_component<Visual>();
        if (terrain == nullptr || visual == nullptr || terrain->sample_count() < 2) continue;
        TerrainMesh* mesh = terrain_mesh(*object, *visual, *terrain);
        // The blocks in view, nearest first, so the near hills hide the far ones early.
        visible_blocks_.clear();
        for (size_t i = 0; i < mesh->blocks.size(); ++i) {
            const MeshRange& block = mesh->blocks[i];
            if (!box_in_frustum(view.cull, block.min, block.max)) continue;
            if (pass.near_water_only &&
                std::none_of(shores.begin(), shores.end(), [&](const glm::vec4& r) {
                    return block.min.x <= r.z && block.max.x >= r.x && block.min.z <= r.w &&
                           block.max.z >= r.y;
                }))
                continue;
            const glm::vec3 nearest = glm::clamp(view.eye, block.min, block.max);
            const float distance = glm::length(nearest - view.eye);
            // A software renderer pays for every triangle it sets up, and far ground shows
            // its hills with a quarter of them.
            visible_blocks_.emplace_back(distance,
                                         distance > view.fine_ground ? &mesh->coarse[i] : &block);
        }
        std::sort(visible_blocks_.begin(), visible_blocks_.end(),
                  [](const auto& a, const auto& b) { return a.first < b.first; });
        glBindVertexArray(mesh->mesh.vao);
        // No instance data: one identity instance in white, set as constant attributes.
        for (GLuint i = 0; i < 4; ++i)
            glVertexAttrib4f(3 + i, i == 0 ? 1.0f : 0.0f, i == 1 ? 1.0f : 0.0f,
                             i == 2 ? 1.0f : 0.0f, i == 3 ? 1.0f : 0.0f);
        glVertexAttrib4f(7, 1, 1, 1, 1);
        for (const auto& [distance, block] : visible_blocks_) {
            const GLuint program =
                pass.shadowed == pass.plain || shadow_may_fall(*block) ? pass.shadowed : pass.plain;
            if (program != current) {
                glUseProgram(program);
                current = program;
            }
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(block->count), GL_UNSIGNED_INT,
                           buffer_offset(size_t{block->first} * sizeof(uint32_t)));
            stats_.triangles += block->count / 3;
            ++stats_.draw_calls;
        }
    }
    glBindVertexArray(0);
}

bool SceneRenderer::shadow_may_fall(const MeshRange& block) const {
    const glm::vec4& rect = lighting_->rect;
    if (rect.x > rect.z) return false;
    glm::vec2 lo(1e30f), hi(-1e30f);
    for (int i = 0; i < 8; ++i) {
        const glm::vec3 corner((i & 1) ? block.max.x : block.min.x,
                               (i & 2) ? block.max.y : block.min.y,
                               (i & 4) ? block.max.z : block.min.z);
        const glm::vec2 p(lighting_->light_vp * glm::vec4(corner, 1.0f));
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    return lo.x <= rect.z && hi.x >= rect.x && lo.y <= rect.w && hi.y >= rect.y;
}

void SceneRenderer::fit_shadow_casters(ShadowMap& map) {
    glm::vec4& rect = map.rect;
    rect = {1.0f, 1.0f, -1.0f, -1.0f};
    for (std::vector<Instance>& list : shadow_)
        std::erase_if(list, [&](const Instance& instance) {
            glm::vec2 lo(1e30f), hi(-1e30f);
            for (int i = 0; i < 8; ++i) {
                const glm::vec4 corner((i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f,
                                       (i & 4) ? 0.5f : -0.5f, 1.0f);
                const glm::vec2 p(map.light_vp * instance.model * corner);
                lo = glm::min(lo, p);
                hi = glm::max(hi, p);
            }
            // Wholly off the map: it would shade nothing.
            if (hi.x < -1.0f || lo.x > 1.0f || hi.y < -1.0f || lo.y > 1.0f) return true;
            rect = {std::min(rect.x, lo.x), std::min(rect.y, lo.y), std::max(rect.z, hi.x),
                    std::max(rect.w, hi.y)};
            return false;
        });
}

SceneRenderer::Target* SceneRenderer::target_for(const Camera& camera) {
    const std::shared_ptr<RenderTexture>& texture = camera.target_texture;
    // A released texture is no target: the camera draws to the screen.
    if (!texture || !texture->created() || texture->format != RenderTexture::Format::Rgba8)
        return nullptr;
    Target& t = targets_[texture->id()];
    t.used = true;
    const int w = std::max(1, texture->width), h = std::max(1, texture->height);
    if (t.fbo[0] != 0 && t.width == w && t.height == h) return &t;
    if (t.fbo[0] == 0) {
        glGenFramebuffers(2, t.fbo);
        glGenTextures(2, t.color);
        glGenRenderbuffers(1, &t.depth);
    }
    t.width = w;
    t.height = h;
    glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
    glRenderbufferStorage(GL_RENDERBUFFER,
                          texture->depth_bits > 16 ? GL_DEPTH_COMPONENT24 : GL_DEPTH_COMPONENT16, w,
                          h);
    for (int i = 0; i < 2; ++i) {
        glBindTexture(GL_TEXTURE_2D, t.color[i]);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glBindFramebuffer(GL_FRAMEBUFFER, t.fbo[i]);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color[i], 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // A resized texture's old picture is gone.
    if (shown_.id == texture->id()) shown_ = {};
    return &t;
}

namespace {

// A camera drawn through a mirror. A camera's own world-to-camera matrix turns the
// object's +Z forward into −Z, a flip (determinant −1); one through a mirror flips again.
bool mirrored(const Camera& c) {
    return glm::determinant(glm::mat3(c.world_to_camera_matrix())) > 0;
}

// The near plane of `c` in world space (n·p + w = 0, n unit length): for a reflection
// camera with an oblique projection, the water plane it clips at.
std::optional<glm::vec4> near_plane(const Camera& c) {
    const glm::mat4 p = c.projection_matrix();
    const glm::vec4 camera_space(p[0][2] + p[0][3], p[1][2] + p[1][3], p[2][2] + p[2][3],
                                 p[3][2] + p[3][3]);
    // Planes map with the transpose: plane_world = plane_camera × world_to_camera.
    const glm::vec4 world = glm::transpose(c.world_to_camera_matrix()) * camera_space;
    const float length = glm::length(glm::vec3(world));
    if (length < 1e-6f) return std::nullopt;
    return world / length;
}

constexpr float kPlaneTolerance = 0.3f;  // [Units: m] water surface to mirror plane

}  // namespace

const Camera* SceneRenderer::pick_reflection(const View& main, const Camera* screen) {
    const Camera* best = nullptr;
    float best_distance = 0;
    for (const Camera* c : Camera::render_order()) {
        if (c == screen || !mirrored(*c)) continue;
        const std::optional<glm::vec4> plane = near_plane(*c);
        if (!plane) continue;
        for (const WaterInstance& water : water_instances_) {
            const Material* m = water.material;
            if (m == nullptr || !m->shader()) continue;
            const std::optional<int> variant = m->shader()->active_variant();
            if (!variant || *variant < 200) continue;
            const std::shared_ptr<Texture> texture = m->get_texture("_ReflectionTex");
            if (!texture || (c->target_texture && texture != c->target_texture)) continue;
            const glm::vec3 at(water.instance.model[3]);
            if (std::abs(glm::dot(glm::vec3(*plane), at) + plane->w) > kPlaneTolerance) continue;
            const float radius = glm::length(glm::vec3(water.instance.model[0]) +
                                             glm::vec3(water.instance.model[2])) *
                                 0.5f;
            if (!in_frustum(main.view_proj, at, radius)) continue;
            const float distance = glm::length(at - main.eye);
            if (best == nullptr || distance < best_distance) {
                best = c;
                best_distance = distance;
                reflection_plane_ = *plane;
            }
        }
    }
    // The part of the picture the water shows: the reflection draws only there.
    reflection_rect_ = best != nullptr ? water_screen_rect(main, &reflection_plane_)
                                       : glm::vec4(1.0f, 1.0f, 0.0f, 0.0f);
    return best;
}

glm::vec4 SceneRenderer::water_screen_rect(const View& view, const glm::vec4* plane) const {
    glm::vec4 rect{1.0f, 1.0f, 0.0f, 0.0f};
    for (const WaterInstance& water : water_instances_) {
        const glm::vec3 at(water.instance.model[3]);
        if (plane != nullptr &&
            std::abs(glm::dot(glm::vec3(*plane), at) + plane->w) > kPlaneTolerance)
            continue;
        for (const glm::vec2 corner : {glm::vec2(-0.5f, -0.5f), glm::vec2(0.5f, -0.5f),
                                       glm::vec2(0.5f, 0.5f), glm::vec2(-0.5f, 0.5f)}) {
            const glm::vec4 clip =
                view.view_proj * water.instance.model * glm::vec4(corner.x, 0, corner.y, 1);
            // A corner behind the eye: the surface may fill any part of the view.
            if (clip.w < 0.05f) return {0.0f, 0.0f, 1.0f, 1.0f};
            const glm::vec2 uv = glm::vec2(clip) / clip.w * 0.5f + 0.5f;
            rect = {std::min(rect.x, uv.x), std::min(rect.y, uv.y), std::max(rect.z, uv.x),
                    std::max(rect.w, uv.y)};
        }
    }
    return glm::clamp(rect, 0.0f, 1.0f);
}

void SceneRenderer::draw_depth_texture(const View& view, int width, int height) {
    if (water_instances_.empty()) return;
    const int w = std::max(1, width / kDepthTextureDivisor);
    const int h = std::max(1, height / kDepthTextureDivisor);
    if (scene_depth_fbo_[0] == 0 || scene_depth_w_ != w || scene_depth_h_ != h) {
        if (scene_depth_fbo_[0] == 0) {
            glGenFramebuffers(2, scene_depth_fbo_);
            glGenTextures(2, scene_depth_tex_);
        }
        scene_depth_w_ = w;
        scene_depth_h_ = h;
        shown_depth_ = 0;  // of another size
        for (int i = 0; i < 2; ++i) {
            glBindTexture(GL_TEXTURE_2D, scene_depth_tex_[i]);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, w, h, 0, GL_DEPTH_COMPONENT,
                         GL_UNSIGNED_INT, nullptr);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
            glBindFramebuffer(GL_FRAMEBUFFER, scene_depth_fbo_[i]);
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D,
                                   scene_depth_tex_[i], 0);
            const GLenum none = GL_NONE;
            glDrawBuffers(1, &none);
        }
    }
    // The one the water does not show this frame.
    const int next = scene_depth_tex_[0] == shown_depth_ ? 1 : 0;
    glBindFramebuffer(GL_FRAMEBUFFER, scene_depth_fbo_[next]);
    glViewport(0, 0, w, h);
    glClear(GL_DEPTH_BUFFER_BIT);
    glUseProgram(depth_);
    glUniformMatrix4fv(glGetUniformLocation(depth_, "u_view_proj"), 1, GL_FALSE,
                       glm::value_ptr(view.view_proj));
    // The shore is where the ground meets the water: the ground there is what the foam needs,
    // and only the pixels the water covers read it.
    const glm::vec4 r = water_screen_rect(view, nullptr);
    if (r.x > r.z || r.y > r.w) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        return;
    }
    scissor_to(r, static_cast<float>(w), static_cast<float>(h), 1);
    draw_terrains(view, {depth_, depth_, true});
    glDisable(GL_SCISSOR_TEST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    drawn_depth_ = scene_depth_tex_[next];
}

void SceneRenderer::draw_water(const View& view, int width, int height) {
    if (water_instances_.empty()) return;
    glUseProgram(water_);
    auto at = [this](const char* name) { return glGetUniformLocation(water_, name); };
    glUniformMatrix4fv(at("u_view_proj"), 1, GL_FALSE, glm::value_ptr(view.view_proj));
    glUniform3fv(at("u_sun"), 1, glm::value_ptr(sun_direction_));
    glUniform3fv(at("u_sun_color"), 1, glm::value_ptr(sun_color_));
    glUniform3fv(at("u_eye"), 1, glm::value_ptr(view.eye));
    glUniform3fv(at("u_fog"), 1, glm::value_ptr(kFogColor));
    glUniform1f(at("u_time"), time_);
    glUniform1i(at("u_reflection"), 1);
    glUniform1i(at("u_depth"), 2);
    glUniform2f(at("u_viewport"), static_cast<float>(width), static_cast<float>(height));
    glUniform2f(at("u_planes"), near_far_.x, near_far_.y);
    glUniform1f(at("u_has_depth"), shown_depth_ != 0 ? 1.0f : 0.0f);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shown_.tex);
    glActiveTexture(GL_TEXTURE2);
    glBindTexture(GL_TEXTURE_2D, shown_depth_);
    glActiveTexture(GL_TEXTURE0);
    for (const WaterInstance& water : water_instances_) {
        const Material* m = water.material;
        glm::vec4 base = water.instance.color;
        float alpha = base.a, reflect = 0, intensity = 0, shore = 0;
        glm::vec2 offset{0.0f}, scale{1.0f};
        glm::mat4 projection(1.0f);
        if (m != nullptr) {
            if (m->has_color("_Color")) base = m->get_color("_Color");
            const std::optional<int> variant =
                m->shader() ? m->shader()->active_variant() : std::optional<int>(100);
            if (!variant) continue;  // no variant allowed: the material draws nothing
            const bool translucent = *variant == 150 || *variant == 250;
            alpha = translucent ? std::clamp(m->get_float("_Alpha"), 0.0f, 1.0f) : 1.0f;
            const std::shared_ptr<Texture> texture = m->get_texture("_ReflectionTex");
            const glm::vec3 position(water.instance.model[3]);
            // The last frame's picture, through the last frame's matrix, which placed it.
            drawn_.projections[m] = m->get_matrix("_ProjMatrix");
            const auto shown = shown_.projections.find(m);
            if (*variant >= 200 && shown_.tex != 0 && texture && texture->id() == shown_.id &&
                shown != shown_.projections.end() &&
                std::abs(glm::dot(glm::vec3(shown_.plane), position) + shown_.plane.w) <=
                    kPlaneTolerance) {
                reflect = 1;
                projection = shown->second;
                intensity = m->get_float("_ReflectionIntensity");
            }
            shore = m->get_float("_ShoreLineIntensity");
            offset = m->main_texture_offset();
            scale = m->get_texture_scale(Material::kMainTexture);
        }
        glUniform4fv(at("u_base"), 1, glm::value_ptr(base));
        glUniform1f(at("u_alpha"), alpha);
        glUniform1f(at("u_reflect"), reflect);
        glUniformMatrix4fv(at("u_proj_matrix"), 1, GL_FALSE, glm::value_ptr(projection));
        glUniform1f(at("u_intensity"), intensity);
        glUniform1f(at("u_shore"), shore);
        glUniform2fv(at("u_offset"), 1, glm::value_ptr(offset));
        glUniform2fv(at("u_scale"), 1, glm::value_ptr(scale));
        glBindBuffer(GL_ARRAY_BUFFER, instance_buffer_);
        glBufferData(GL_ARRAY_BUFFER, sizeof(Instance), &water.instance, GL_STREAM_DRAW);
        glBindVertexArray(meshes_[PlaneBatch].vao);
        glDrawElementsInstanced(GL_TRIANGLES, meshes_[PlaneBatch].index_count, GL_UNSIGNED_INT,
                                nullptr, 1);
        stats_.triangles += static_cast<uint64_t>(meshes_[PlaneBatch].index_count / 3);
        ++stats_.draw_calls;
    }
    glBindVertexArray(0);
}

void SceneRenderer::set_lit_uniforms(GLuint program, const View& view, float emissive) {
    glUseProgram(program);
    auto at = [program](const char* name) { return glGetUniformLocation(program, name); };
    glUniformMatrix4fv(at("u_view_proj"), 1, GL_FALSE, glm::value_ptr(view.view_proj));
    glUniformMatrix4fv(at("u_light_vp"), 1, GL_FALSE, glm::value_ptr(lighting_->light_vp));
    glUniform3fv(at("u_sun"), 1, glm::value_ptr(sun_direction_));
    glUniform3fv(at("u_sun_color"), 1, glm::value_ptr(sun_color_));
    glUniform3fv(at("u_eye"), 1, glm::value_ptr(view.eye));
    glUniform3fv(at("u_fog"), 1, glm::value_ptr(kFogColor));
    glUniform1i(at("u_shadow"), 0);
    glUniform1f(at("u_emissive"), emissive);
}

void SceneRenderer::draw_view(const View& view, GLuint framebuffer, int width, int height,
                              bool main) {
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glViewport(0, 0, width, height);
    // Through a mirror every triangle's winding flips.
    glFrontFace(invert_ ? GL_CW : GL_CCW);
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glClearColor(kFogColor.r, kFogColor.g, kFogColor.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    // Below the horizon the sky is the fog colour cleared to.
    auto draw_sky = [&] {
        const glm::mat4 inverse = glm::inverse(view.sky_view_proj);
        const std::vector<glm::vec2> outline = sky_above_horizon(inverse, view.eye);
        if (outline.empty()) return;
        glUseProgram(sky_);
        glUniformMatrix4fv(glGetUniformLocation(sky_, "u_inverse_view_proj"), 1, GL_FALSE,
                           glm::value_ptr(inverse));
        glUniform2fv(glGetUniformLocation(sky_, "u_outline"), static_cast<GLsizei>(outline.size()),
                     glm::value_ptr(outline[0]));
        glUniform3fv(glGetUniformLocation(sky_, "u_eye"), 1, glm::value_ptr(view.eye));
        glUniform3fv(glGetUniformLocation(sky_, "u_sun"), 1, glm::value_ptr(sun_direction_));
        glUniform3fv(glGetUniformLocation(sky_, "u_fog"), 1, glm::value_ptr(kFogColor));
        glBindVertexArray(sky_vao_);
        glDrawArrays(GL_TRIANGLE_FAN, 0, static_cast<GLsizei>(outline.size()));
        glBindVertexArray(0);
    };
    // An oblique near plane bends the far plane too: a reflection draws its sky first,
    // beneath everything, instead of testing it against the far plane.
    if (!main) {
        glDisable(GL_DEPTH_TEST);
        glDepthMask(GL_FALSE);
        draw_sky();
        glEnable(GL_DEPTH_TEST);
        glDepthMask(GL_TRUE);
    }

    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, lighting_->tex);
    const GLuint lit = view.shadows ? lit_ : lit_plain_;
    if (lit != lit_plain_) set_lit_uniforms(lit_plain_, view, 0.0f);
    set_lit_uniforms(lit, view, 0.0f);
    // Objects first: the ground behind them then fails the depth test before it is shaded.
    // Opaque boxes show no back faces: the renderer need not set them up at all.
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    draw_batches(opaque_, lit, true);
    glDisable(GL_CULL_FACE);
    draw_terrains(view, {lit, lit_plain_, false});

    if (main) {
        // Sky behind everything drawn so far (depth test against the far plane).
        glDepthMask(GL_FALSE);
        glDepthFunc(GL_LEQUAL);
        draw_sky();
        glDepthFunc(GL_LESS);
    }

    // Translucent things: water, then effects.
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    draw_water(view, width, height);
    set_lit_uniforms(lit, view, 0.6f);
    draw_batches(transparent_, lit);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glFrontFace(GL_CCW);
}

void SceneRenderer::swap_lists(Lists& other) {
    for (int b = 0; b < BatchCount; ++b) {
        opaque_[b].swap(other.opaque[b]);
        shadow_[b].swap(other.shadow[b]);
        transparent_[b].swap(other.transparent[b]);
    }
    water_instances_.swap(other.water);
    terrain_objects_.swap(other.terrain);
}

// What camera `c` sees, its sky through `sky_projection` (the camera's own projection may
// bend the far plane). Culled by its whole frustum until the caller narrows it.
SceneRenderer::View SceneRenderer::camera_view(const Camera& c, const glm::mat4& sky_projection) {
    View v;
    v.projection = c.projection_matrix();
    const glm::mat4 w2c = c.world_to_camera_matrix();
    v.view_proj = v.projection * w2c;
    v.sky_view_proj = sky_projection * w2c;
    v.cull = v.sky_view_proj;
    const glm::mat4 c2w = glm::inverse(w2c);
    v.eye = glm::vec3(c2w[3]);
    v.forward = -glm::normalize(glm::vec3(c2w[2]));
    v.culling_mask = c.culling_mask;
    return v;
}

void SceneRenderer::begin_frame(const Engine& engine) {
    stats_ = {};
    ++frame_;
    const float now = static_cast<float>(engine.game_time());
    frame_delta_ = last_real_time_ < 0 ? 0.0f : std::clamp(now - time_, 0.0f, 0.25f);
    last_real_time_ = now;
    time_ = now;
}

void SceneRenderer::prepare_targets(const std::vector<Camera*>& order, float aspect) {
    for (auto& [id, target] : targets_) target.used = false;
    for (Camera* c : order) {
        if (!c->target_texture || !c->target_texture->created())
            c->aspect = aspect;
        else if (c->target_texture->format == RenderTexture::Format::Rgba8)
            targets_[c->target_texture->id()].used = true;
    }
    // Textures gone or released free their GPU side.
    std::erase_if(targets_, [](auto& entry) {
        const Target& t = entry.second;
        if (t.used) return false;
        if (t.fbo[0] != 0) glDeleteFramebuffers(2, t.fbo);
        if (t.color[0] != 0) glDeleteTextures(2, t.color);
        if (t.depth != 0) glDeleteRenderbuffers(1, &t.depth);
        return true;
    });
}

void SceneRenderer::show_last_frame_pictures() {
    // What the water shows this frame: the reflection and the depth drawn in the last one,
    // finished by now. Sampling a picture drawn in the same frame would make a software
    // renderer finish everything drawn so far first, in the middle of the main view.
    shown_ = std::move(drawn_);
    drawn_ = {};
    if (!targets_.contains(shown_.id)) shown_ = {};
    shown_depth_ = drawn_depth_;
    drawn_depth_ = 0;
}

void SceneRenderer::find_sun(const Engine& engine) {
    // The first running directional light, shining along its forward axis.
    sun_direction_ = kSunDirection;
    sun_color_ = kSunColor;
    if (const Light* light = engine.find_component<Light>();
        light != nullptr && light->type == Light::Type::Directional) {
        const glm::vec3 forward = light->transform().forward();
        if (glm::length(forward) > 1e-4f) sun_direction_ = -glm::normalize(forward);
        sun_color_ = glm::vec3(light->color) * light->intensity;
    }
}

SceneRenderer::View SceneRenderer::screen_view(const Camera* screen, const ViewPose& pose,
                                               float aspect) {
    // The main camera, else the view pose (scenes without a camera).
    View main;
    if (screen != nullptr) {
        main = camera_view(*screen, screen->projection_matrix());
        near_far_ = {screen->near_clip_plane, screen->far_clip_plane};
    } else {
        main.forward = pose.rotation * glm::vec3(0, 0, 1);
        const glm::vec3 up = pose.rotation * glm::vec3(0, 1, 0);
        main.eye = pose.position;
        main.projection =
            glm::perspectiveLH_NO(glm::radians(pose.vertical_fov), aspect, 0.1f, kFarPlane);
        main.view_proj = main.projection * glm::lookAtLH(main.eye, main.eye + main.forward, up);
        main.sky_view_proj = main.view_proj;
        main.cull = main.view_proj;
        near_far_ = {0.1f, kFarPlane};
    }
    main.fine_ground = kFineGroundReach;
    return main;
}

void SceneRenderer::build_ground_meshes() {
    // Ground meshes are built from the main view, whose water lays their sand shores (a
    // reflection sees no water).
    for (const GameObject* object : terrain_objects_) {
        const auto* terrain = object->get_component<Terrain>();
        const auto* visual = object->get_component<Visual>();
        if (terrain != nullptr && visual != nullptr && terrain->sample_count() >= 2)
            terrain_mesh(*object, *visual, *terrain);
    }
}

SceneRenderer::ShadowMap& SceneRenderer::aim_shadow_map(const ViewPose& pose, const View& main,
                                                        Lists& casters) {
    // An orthographic view from the sun around what the player looks at.
    const glm::vec3 focus = pose.has_focus ? pose.focus : main.eye + main.forward * 20.0f;
    const glm::mat4 light_view =
        glm::lookAtLH(focus + sun_direction_ * 150.0f, focus, glm::vec3(0, 1, 0));
    const glm::mat4 light_projection = glm::orthoLH_NO(
        -kShadowHalfExtent, kShadowHalfExtent, -kShadowHalfExtent, kShadowHalfExtent, 1.0f, 320.0f);
    // Every view of this frame is lit by the map drawn at the end of the last one, which is
    // finished by now: a software renderer would otherwise stop to finish a new map before
    // it went on with a view that samples it. The shadows follow their casters a frame late.
    lighting_ = &shadows_[latest_shadow_];
    ShadowMap& next = shadows_[1 - latest_shadow_];
    next.light_vp = light_projection * light_view;
    fit_shadow_casters(next);
    // The casters' list, kept aside while other cameras collect theirs.
    for (int b = 0; b < BatchCount; ++b) casters.shadow[b].swap(shadow_[b]);
    return next;
}

void SceneRenderer::draw_screen(Camera& screen, const View& main, int width, int height) {
    if (screen.depth_texture_mode != DepthTextureNone) draw_depth_texture(main, width, height);
    screen.render_begin();
    invert_ = RenderState::invert_culling();
    draw_view(main, 0, width, height, true);
    screen.render_end();
}

void SceneRenderer::draw_camera(const Engine& engine, Camera& c, const View& main,
                                const Camera* reflection, int width, int height,
                                ParkedLists& parked) {
    // A reflection nobody sees is not drawn; other cameras draw only into a texture.
    const bool mirror = mirrored(c);
    Target* target = target_for(c);
    if (mirror ? &c != reflection : target == nullptr) return;
    View v = camera_view(c, main.projection);
    v.advance = false;
    v.fine_ground = mirror ? kReflectedFineGroundReach : kFineGroundReach;
    // A reflection is a rippled picture of a small part of the view: it goes without
    // shadows, whose lookups are most of the cost of a lit pixel.
    v.shadows = !mirror;
    // Only where the water samples it (with room for the ripples' sway); what lies
    // outside that part of the view is not drawn either.
    const bool part = target != nullptr && mirror && reflection_rect_.x <= reflection_rect_.z;
    const glm::vec4 r =
        glm::clamp(reflection_rect_ + glm::vec4(-0.05f, -0.05f, 0.05f, 0.05f), 0.0f, 1.0f);
    if (part) v.cull = crop(v.sky_view_proj, r);
    c.render_begin();
    invert_ = RenderState::invert_culling();
    park(parked);
    collect(engine, v);
    if (target != nullptr) {
        if (part)
            scissor_to(r, static_cast<float>(target->width), static_cast<float>(target->height), 0);
        draw_view(v, target->fbo[target->next], target->width, target->height, false);
        glDisable(GL_SCISSOR_TEST);
        if (mirror) {
            drawn_.tex = target->color[target->next];
            drawn_.id = c.target_texture->id();
            drawn_.plane = reflection_plane_;
        }
        target->next = 1 - target->next;
    } else {
        // A new reflection camera's first picture goes to its default target, the
        // screen, which the main camera then covers.
        draw_view(v, 0, width, height, false);
    }
    c.render_end();
    invert_ = RenderState::invert_culling();
}

void SceneRenderer::park(ParkedLists& parked) {
    if (!parked.parked) swap_lists(parked.lists);
    parked.parked = true;
}

void SceneRenderer::unpark(ParkedLists& parked) {
    if (parked.parked) swap_lists(parked.lists);
    parked.parked = false;
}

void SceneRenderer::draw_cameras(const Engine& engine, const std::vector<Camera*>& order,
                                 Camera* screen, const View& main, int width, int height) {
    const Camera* reflection = pick_reflection(main, screen);
    bool main_drawn = false;
    // The main view's lists wait here while other cameras collect theirs.
    ParkedLists parked;
    for (Camera* c : order) {
        if (c != screen) {
            draw_camera(engine, *c, main, reflection, width, height, parked);
            continue;
        }
        // The lists of the main view back (a reflection drew its own in between).
        unpark(parked);
        draw_screen(*screen, main, width, height);
        main_drawn = true;
    }
    if (!main_drawn) {
        unpark(parked);
        invert_ = false;
        draw_view(main, 0, width, height, true);
    }
}

void SceneRenderer::draw_shadow_map(ShadowMap& next, const Lists& casters, int width, int height) {
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glBindFramebuffer(GL_FRAMEBUFFER, next.fbo);
    glViewport(0, 0, kShadowSize, kShadowSize);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(2.0f, 4.0f);
    glUseProgram(depth_);
    glUniformMatrix4fv(glGetUniformLocation(depth_, "u_view_proj"), 1, GL_FALSE,
                       glm::value_ptr(next.light_vp));
    // The terrain receives shadows but casts none: its gentle hills would only shade
    // themselves, at the cost of every ground triangle a second time. A box's faces turned
    // away from the sun leave the same depth behind its lit ones, so they are not set up.
    draw_batches(casters.shadow, depth_, true);
    glDisable(GL_CULL_FACE);
    glDisable(GL_POLYGON_OFFSET_FILL);
    latest_shadow_ = 1 - latest_shadow_;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
}

void SceneRenderer::draw(const Engine& engine, int width, int height) {
    begin_frame(engine);
    const float aspect = static_cast<float>(width) / static_cast<float>(std::max(1, height));
    const std::vector<Camera*> order = Camera::render_order();
    prepare_targets(order, aspect);
    show_last_frame_pictures();
    find_sun(engine);

    const ViewPose pose = current_view(engine);
    Camera* screen = Camera::find();
    const View main = screen_view(screen, pose, aspect);
    collect(engine, main);
    build_ground_meshes();

    Lists casters;
    ShadowMap& next = aim_shadow_map(pose, main, casters);
    draw_cameras(engine, order, screen, main, width, height);
    // The next frame's shadow map.
    draw_shadow_map(next, casters, width, height);
}

}  // namespace wp
