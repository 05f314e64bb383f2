#include "platform/nav/nav_agent.h"

#include <cmath>

#include <glm/geometric.hpp>

#include "platform/engine/engine.h"
#include "platform/physics/terrain.h"

namespace wp {
namespace {

// Within this of the destination the agent has arrived. [Units: m]
constexpr float kArriveDistance = 0.1f;
// An object farther than this from its agent was moved by other code. [Units: m]
constexpr float kTeleportDistance = 1.0f;
// Slower than this the heading is kept: avoidance jitter at a standstill would spin it.
constexpr float kFacingSpeed = 0.1f;  // [Units: m/s]
// How fast the heading eases towards the walking direction. [Units: 1/s]
constexpr float kTurnRate = 12.0f;
// The mesh's heights follow the ground only to within its height detail (about a metre on
// the play levels, see NavBuildSettings); a mesh point this close above or below the
// terrain is on the terrain. [Units: m]
constexpr float kGroundBand = 1.5f;

// Where an object stands for its agent at mesh point `p`: on the terrain when it lies within
// kGroundBand, else on the mesh (a rock top, or no terrain at all).
glm::vec3 standing_point(glm::vec3 p) {
    if (const Terrain* ground = Terrain::find()) {
        const float y = ground->height_at(p.x, p.z);
        if (std::abs(y - p.y) <= kGroundBand) p.y = y;
    }
    return p;
}

}  // namespace

bool NavAgent::live() const {
    return agent_ >= 0 && mesh_ != nullptr && mesh_->generation() == generation_;
}

bool NavAgent::on_mesh() const {
    return live();
}

void NavAgent::join() {
    if (mesh_ == nullptr) mesh_ = NavMesh::find();
    const glm::vec3 here = transform().position();
    last_join_ = here;
    agent_ = -1;
    if (mesh_ == nullptr) {
        has_destination_ = false;
        return;
    }
    generation_ = mesh_->generation();
    agent_ = mesh_->add_agent(here, params);
    if (agent_ < 0) {
        has_destination_ = false;
        return;
    }
    transform().set_position(standing_point(mesh_->agent_position(agent_)));
    if (has_destination_ && !mesh_->set_agent_target(agent_, destination_))
        has_destination_ = false;
}

void NavAgent::leave() {
    if (live()) mesh_->remove_agent(agent_);
    agent_ = -1;
}

void NavAgent::on_enable() {
    join();
}

void NavAgent::on_disable() {
    leave();
    has_destination_ = false;
}

void NavAgent::warp_to_object() {
    leave();
    join();
}

bool NavAgent::set_destination(const glm::vec3& target) {
    if (!live() || !mesh_->set_agent_target(agent_, target)) return false;
    has_destination_ = true;
    destination_ = target;
    return true;
}

void NavAgent::set_speed(float speed) {
    params.max_speed = speed;
    if (live()) mesh_->set_agent_max_speed(agent_, speed);
}

void NavAgent::stop() {
    has_destination_ = false;
    if (live()) mesh_->stop_agent(agent_);
}

float NavAgent::remaining_distance() const {
    return has_destination_ && live() ? mesh_->agent_remaining_distance(agent_) : 0.0f;
}

glm::vec3 NavAgent::velocity() const {
    return live() ? mesh_->agent_velocity(agent_) : glm::vec3(0.0f);
}

void NavAgent::late_update() {
    if (mesh_ == nullptr && (mesh_ = NavMesh::find()) == nullptr) return;
    const glm::vec3 here = transform().position();
    if (mesh_->generation() != generation_) {
        join();  // a new mesh: the old id names nothing (or someone else)
    } else if (agent_ < 0) {
        if (glm::distance(here, last_join_) > kTeleportDistance) join();
    } else {
        const glm::vec3 at = standing_point(mesh_->agent_position(agent_));
        if (glm::distance(here, at) > kTeleportDistance)
            warp_to_object();  // which puts the object where its new agent stands
        else
            transform().set_position(at);
    }
    if (agent_ < 0) return;

    if (has_destination_ && mesh_->agent_remaining_distance(agent_) <= kArriveDistance) stop();
    const glm::vec3 v = mesh_->agent_velocity(agent_);
    if (v.x * v.x + v.z * v.z > kFacingSpeed * kFacingSpeed)
        transform().turn_towards(v, Engine::current().delta_time() * kTurnRate);
}

}  // namespace wp
