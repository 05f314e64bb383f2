// The navigation mesh of the open level (Recast/Detour), with its crowd.
//
// One per engine, reached as NavMesh::current() (created on first use) or NavMesh::find()
// (nullptr when there is none): the play scene builds it from its ground
// geometry when the scene is built; queries before a build find nothing. The crowd moves
// NavAgent components; it steps once per frame after update(), in game time (a time scale
// of 0 freezes it).
//
// The whole level is one tile: at most 2000 x 2000 cells (1000 m a side at the default
// 0.5 m cells) and fewer than 65535 polygon corners.
#pragma once

#include <memory>
#include <optional>
#include <span>
#include <vector>

#include <glm/vec3.hpp>

namespace wp {

struct NavBuildSettings {
    float cell_size = 0.5f;  // [Units: m]
    float cell_height = 0.25f;  // [Units: m]
    float agent_height = 1.8f;  // [Units: m]
    float agent_radius = 0.5f;  // [Units: m]
    float agent_max_climb = 0.6f;  // [Units: m]
    float agent_max_slope = 45.0f;  // [Units: degrees]
    // Height detail: the ground under each polygon is sampled this far apart and the
    // polygon's heights kept within detail_max_error of the samples. Finer detail follows
    // hills more closely and costs the build and every height lookup of the crowd. NavAgent
    // puts its object on the Terrain itself, so the crowd needs only coarse heights.
    // [Units: m] [Limit: >= cell_size]
    float detail_sample_distance = 6.0f;
    float detail_max_error = 1.0f;  // [Units: m] [Limit: >= 0]
    // Agents the crowd holds at once. [Limit: 1..kMaxCrowdAgents]
    int max_agents = 256;
};

struct NavAgentParams {
    float radius = 0.5f;  // [Units: m]
    float height = 1.8f;  // [Units: m]
    float max_speed = 3.5f;  // [Units: m/s]
    float max_acceleration = 8;  // [Units: m/s²]
};

class NavMesh {
public:
    NavMesh();
    ~NavMesh();
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    // The engine's navigation mesh, created on first use.
    static NavMesh& current();
    // The engine's navigation mesh if there is an engine and the mesh exists (does not
    // create it), else nullptr.
    static NavMesh* find();

    // Builds the mesh from world-space triangles (ground and obstacles), replacing any
    // earlier one and removing every crowd agent. Triangles may be wound either way: a face
    // is walkable when it is within agent_max_slope of level, up or down. Returns false,
    // with an error line, when the geometry gives no mesh; the earlier mesh then stays.
    bool build(std::span<const glm::vec3> vertices, std::span<const int> indices,
               const NavBuildSettings& settings = {});
    bool ready() const;
    // Removes the mesh and every crowd agent.
    void clear();
    // Changes with every build() and clear(): agent ids belong to one generation, so a
    // holder of an id compares this to know its agent is gone.
    unsigned generation() const;

    // How far agents, targets and path ends are snapped onto the mesh. [Units: m]
    static constexpr float kSnapDistance = 3.0f;

    // The nearest point of the mesh within `max_distance` of `point`, in any area; nothing
    // when no polygon lies that close. [Units: m]
    std::optional<glm::vec3> sample_position(const glm::vec3& point, float max_distance) const;
    // A path of corner points from `from` to `to` (both snapped to the mesh). Returns false
    // when either end is off the mesh or no path joins them.
    bool find_path(const glm::vec3& from, const glm::vec3& to,
                   std::vector<glm::vec3>& corners) const;

    // Crowd (NavBuildSettings::max_agents of the last build). Agent ids are small integers;
    // -1 means none. An id that names no agent writes an error line and the call does
    // nothing (or gives zero).
    static constexpr int kMaxCrowdAgents = 8192;
    int max_agents() const;
    // Adds an agent at the mesh point nearest `position` (within kSnapDistance); -1 when
    // there is none, no mesh, or the crowd is full (that one with an error line).
    int add_agent(const glm::vec3& position, const NavAgentParams& params);
    void remove_agent(int id);
    // Sends an agent towards `target` (snapped to the mesh); false when off the mesh. When
    // no path reaches the target the agent goes as near as it can.
    bool set_agent_target(int id, const glm::vec3& target);
    // Drops the agent's target and halts it where it is.
    void stop_agent(int id);
    glm::vec3 agent_position(int id) const;
    glm::vec3 agent_velocity(int id) const;
    void set_agent_max_speed(int id, float speed);
    // Distance left along the agent's path to where it is going; 0 with no target, once
    // there, or when the request failed. [Units: m]
    float agent_remaining_distance(int id) const;
    // Moves every agent by `dt` seconds. [Units: s]
    void step_crowd(float dt);
    int agent_count() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace wp
