// Euler angles in degrees, in the convention the game's designers write rotations in: a
// rotation by z about the forward axis, then x about the right axis, then y about the
// vertical axis (q = Ry · Rx · Rz). Read back, each angle lies in [0, 360).
#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace wp {

// [Units: degrees] in, unit quaternion out.
glm::quat quat_from_euler(const glm::vec3& degrees);
// The angles of `rotation`, each in [0, 360). At x = ±90° (looking straight up or down)
// z is reported as 0 and y carries the whole turn about the vertical.
glm::vec3 euler_from_quat(const glm::quat& rotation);

}  // namespace wp
