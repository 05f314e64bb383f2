// The navigation mesh of the open level (Recast/Detour), with its crowd.
//
// One per engine (Engine::service<NavMesh>()): the play scene builds it from its ground
// geometry when the scene is built; queries before a build find nothing. The crowd moves
// NavAgent components; it steps once per frame after update().
#pragma once

#include <memory>
#include <optional>
#include <span>
#include <vector>

#include <glm/vec3.hpp>

namespace wp {

struct NavBuildSettings {
    float cell_size = 0.5f;        // [Units: m]
    float cell_height = 0.25f;     // [Units: m]
    float agent_height = 1.8f;     // [Units: m]
    float agent_radius = 0.5f;     // [Units: m]
    float agent_max_climb = 0.6f;  // [Units: m]
    float agent_max_slope = 45.0f; // [Units: degrees]
};

struct NavAgentParams {
    float radius = 0.5f;        // [Units: m]
    float height = 1.8f;        // [Units: m]
    float max_speed = 3.5f;     // [Units: m/s]
    float max_acceleration = 8; // [Units: m/s²]
};

class NavMesh {
public:
    NavMesh();
    ~NavMesh();
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    // The engine's navigation mesh.
    static NavMesh& current();

    // Builds the mesh from world-space triangles (ground and obstacles), replacing any
    // earlier one and removing every crowd agent. Returns false, with an error line, when
    // the geometry gives no mesh.
    bool build(std::span<const glm::vec3> vertices, std::span<const int> indices,
               const NavBuildSettings& settings = {});
    bool ready() const;
    void clear();

    // The nearest point of the mesh within `max_distance` of `point`, in any area; nothing
    // when no polygon lies that close. [Units: m]
    std::optional<glm::vec3> sample_position(const glm::vec3& point, float max_distance) const;
    // A path of corner points from `from` to `to` (both snapped to the mesh). Returns false
    // when either end is off the mesh or no path joins them.
    bool find_path(const glm::vec3& from, const glm::vec3& to, std::vector<glm::vec3>& corners) const;

    // Crowd. Agent ids are small integers; -1 means none.
    int add_agent(const glm::vec3& position, const NavAgentParams& params);
    void remove_agent(int id);
    // Sends an agent towards `target` (snapped to the mesh); false when off the mesh.
    bool set_agent_target(int id, const glm::vec3& target);
    void stop_agent(int id);
    glm::vec3 agent_position(int id) const;
    glm::vec3 agent_velocity(int id) const;
    void set_agent_max_speed(int id, float speed);
    // Moves every agent by `dt` seconds. [Units: s]
    void step_crowd(float dt);
    int agent_count() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace wp
