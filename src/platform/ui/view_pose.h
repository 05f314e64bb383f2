// ViewPose: where the player's view is — a camera flight being played (CameraPath), else the
// follow camera of the open scene, else the first active object tagged "MainCamera". The renderer
// draws from it and the UI dump reports it, so both agree on what a player sees.
#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace wp {

class Engine;

struct ViewPose {
    bool found = false;
    glm::vec3 position{0.0f, 10.0f, -20.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};  // +Z is the viewing direction
    float vertical_fov = 60.0f;  // [Units: degrees]
    // The followed object's position (the view's focus), when there is one.
    bool has_focus = false;
    glm::vec3 focus{0.0f};
    float focus_yaw = 0;  // heading of the focus object [Units: degrees around Y, 0 = +Z]
};

ViewPose current_view(const Engine& engine);

}  // namespace wp
