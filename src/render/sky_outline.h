#pragma once

#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace wp {

// The part of the screen where a view looks above the horizon, as a convex polygon in
// normalised device coordinates (counter-clockwise, at most five corners; empty when the
// view sees no sky). Below the horizon the sky is the fog colour the frame is cleared to, so
// only this part needs the sky drawn: on a software renderer every pixel a full-screen sky
// covers costs a depth test, however much of the ground hides it.
// `inverse_view_proj` takes a point on the far plane back to the world; `eye` is the view's
// position.
std::vector<glm::vec2> sky_above_horizon(const glm::mat4& inverse_view_proj, glm::vec3 eye);

}  // namespace wp
