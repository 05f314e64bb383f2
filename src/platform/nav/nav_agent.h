// NavAgent: moves its object over the navigation mesh through the crowd.
// While running it owns a crowd agent; each frame the object follows the agent.
//
// The agent joins the crowd on enable at the mesh point nearest the object (within
// NavMesh::kSnapDistance); with no mesh there, it stays off the mesh and tries again once
// the object has moved a metre or a mesh is built. In late_update the object takes the
// agent's position (its height from the active Terrain where the mesh lies within 1.5 m of
// it, since the mesh follows the ground only to within its height detail) and turns to face
// where it walks. An object put more than 1 m from its
// agent by other code (a pool handing it out, a respawn) counts as teleported: the agent
// is put back where the object is.
#pragma once

#include <glm/vec3.hpp>

#include "platform/engine/component.h"
#include "platform/nav/nav_mesh.h"

namespace wp {

class NavAgent : public Component {
public:
    NavAgentParams params;

    // Walks to `target` (snapped to the mesh) at params.max_speed; false when the target
    // is off the mesh (or no mesh). The destination is dropped on arrival.
    bool set_destination(const glm::vec3& target);
    void set_speed(float speed);
    // Drops the destination and halts at once.
    void stop();
    // Distance left to the destination; 0 when stopped. [Units: m]
    float remaining_distance() const;
    bool has_destination() const { return has_destination_; }
    // Current velocity over the ground. [Units: m/s]
    glm::vec3 velocity() const;
    // True while the object is on the mesh and moved by the crowd.
    bool on_mesh() const;
    // Puts the agent where the object is now (after a teleport by other code).
    void warp_to_object();

    void on_enable() override;
    void on_disable() override;
    void late_update() override;

private:
    // Adds the crowd agent at the object's position (keeping the destination, if any).
    void join();
    // Removes the crowd agent, if it is still one of the current mesh.
    void leave();
    bool live() const;

    NavMesh* mesh_ = nullptr;
    unsigned generation_ = 0;  // of the mesh the agent id belongs to
    glm::vec3 last_join_{0.0f};  // where the object was at the last try to join
    int agent_ = -1;
    bool has_destination_ = false;
    glm::vec3 destination_{0.0f};
};

}  // namespace wp
