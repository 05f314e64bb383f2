/*
 * Picks the view from the first source that exists: a camera flight, the follow camera's object,
 * then the tagged camera. With none of them the defaults come back with found still false, so
 * callers must check it.
 */
#include "platform/ui/view_pose.h"

#include <cmath>

#include "platform/actors/camera_path.h"
#include "platform/actors/character_controller.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"

namespace wp {

ViewPose current_view(const Engine& engine) {
    ViewPose pose;
    // A camera flight being played is the view; it follows nothing, so there is no focus.
    if (const CameraPath* path = CameraPath::find(); path != nullptr) {
        const CameraPose flight = path->pose();
        pose.found = true;
        pose.position = flight.position;
        pose.rotation = flight.rotation;
        return pose;
    }
    GameObject* camera = nullptr;
    GameObject* target = nullptr;
    if (FollowCamera* follow = FollowCamera::find(); follow != nullptr) {
        camera = follow->game_object();
        target = follow->target();
    }
    // Also reached when a FollowCamera exists without an object; its target can then still supply
    // the focus.
    if (camera == nullptr) camera = engine.find_object_with_tag("MainCamera");
    if (camera == nullptr) return pose;
    pose.found = true;
    pose.position = camera->transform().position();
    pose.rotation = camera->transform().rotation();
    if (target != nullptr && !target->destroyed()) {
        pose.has_focus = true;
        pose.focus = target->transform().position();
        const glm::vec3 f = target->transform().forward();
        // atan2 takes x first so that 0 faces +Z: a forward of (1, 0, 0) gives 90 degrees.
        pose.focus_yaw = glm::degrees(std::atan2(f.x, f.z));
    }
    return pose;
}

}  // namespace wp
