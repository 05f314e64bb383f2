// NavAgent: moves its object over the navigation mesh through the crowd.
// While running it owns a crowd agent; each frame the object follows the agent.
#pragma once

#include <glm/vec3.hpp>

#include "platform/engine/component.h"
#include "platform/nav/nav_mesh.h"

namespace wp {

class NavAgent : public Component {
public:
    NavAgentParams params;

    // Walks to `target` at `speed`; false when the target is off the mesh (or no mesh).
    bool set_destination(const glm::vec3& target);
    void set_speed(float speed);
    void stop();
    // Distance left to the destination; 0 when stopped. [Units: m]
    float remaining_distance() const;
    bool has_destination() const { return has_destination_; }
    // Current velocity over the ground. [Units: m/s]
    glm::vec3 velocity() const;
    // True while the object is on the mesh and moved by the crowd.
    bool on_mesh() const { return agent_ >= 0; }
    // Puts the agent where the object is now (after a teleport by other code).
    void warp_to_object();

    void on_enable() override;
    void on_disable() override;
    void late_update() override;

private:
    int agent_ = -1;
    bool has_destination_ = false;
    glm::vec3 destination_{0.0f};
};

}  // namespace wp
