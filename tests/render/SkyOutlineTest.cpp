// The sky is drawn only above the horizon: the outline must hold every screen point whose
// view direction rises and no point whose direction falls, for any pose of the camera.
#include <gtest/gtest.h>

#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "render/sky_outline.h"

namespace {

// Compares the sky polygon with a direct calculation over a grid of screen points. For each camera
// pose the inverse view-projection and the eye give the polygon, and the same matrix turns each
// grid point back into a view direction, whose rise or fall must agree with the polygon.
bool inside(const std::vector<glm::vec2>& outline, glm::vec2 p) {
    for (size_t i = 0; i < outline.size(); ++i) {
        const glm::vec2 a = outline[i], b = outline[(i + 1) % outline.size()];
        // A negative cross product puts p to the right of the edge, so the outline must be convex
        // and anticlockwise with y up. An empty outline would return true, hence the caller's
        // check for it.
        if ((b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x) < -1e-5f) return false;
    }
    return true;
}

TEST(SkyOutline, HoldsTheScreenPointsThatLookAboveTheHorizon) {
    struct Pose {
        const char* name;
        float pitch;  // degrees, down is positive
        float yaw;
        float roll;
        size_t corners;  // of the outline
    };
    // The view is 60 degrees high: at pitch 20 its top centre still looks 10 degrees above the
    // horizon, at pitch 89 it looks 59 below. A rolled horizon cutting off one corner leaves 3
    // corners on that side, 5 on the other.
    const Pose poses[] = {
        {"level: the upper half", 0, 30, 0, 4},
        {"looking down at the ground", 20, -75, 0, 4},
        {"straight down: no sky", 89, 0, 0, 0},
        {"looking up: all sky", -60, 10, 0, 4},
        {"rolled, looking down: sky in a corner", 15, 0, 40, 3},
        {"rolled, looking up: ground in a corner", -15, 0, 40, 5},
    };
    const glm::vec3 eye{12, 7.5f, -40};
    for (const Pose& pose : poses) {
        SCOPED_TRACE(pose.name);
        const glm::quat turn = glm::angleAxis(glm::radians(pose.yaw), glm::vec3(0, 1, 0)) *
                               glm::angleAxis(glm::radians(pose.pitch), glm::vec3(1, 0, 0)) *
                               glm::angleAxis(glm::radians(pose.roll), glm::vec3(0, 0, 1));
        const glm::vec3 forward = turn * glm::vec3(0, 0, 1);
        const glm::vec3 up = turn * glm::vec3(0, 1, 0);
        const glm::mat4 view_proj =
            glm::perspectiveLH_NO(glm::radians(60.0f), 16.0f / 9.0f, 0.3f, 700.0f) *
            glm::lookAtLH(eye, eye + forward, up);
        const glm::mat4 inverse = glm::inverse(view_proj);
        const std::vector<glm::vec2> outline = wp::sky_above_horizon(inverse, eye);
        EXPECT_EQ(outline.size(), pose.corners);
        for (const glm::vec2 corner : outline) {
            EXPECT_LE(std::abs(corner.x), 1.0f + 1e-5f);
            EXPECT_LE(std::abs(corner.y), 1.0f + 1e-5f);
        }
        int sky = 0;
        for (int i = 0; i <= 40; ++i)
            for (int j = 0; j <= 40; ++j) {
                const glm::vec2 ndc{-1.0f + 0.05f * static_cast<float>(i),
                                    -1.0f + 0.05f * static_cast<float>(j)};
                // Depth 1 is the far plane; dividing by w brings the point into world space before
                // the eye is subtracted.
                const glm::vec4 far = inverse * glm::vec4(ndc, 1, 1);
                const float rise = glm::normalize(glm::vec3(far) / far.w - eye).y;
                if (std::abs(rise) < 1e-3f) continue;  // on the horizon itself
                EXPECT_EQ(!outline.empty() && inside(outline, ndc), rise > 0)
                    << ndc.x << ", " << ndc.y;
                sky += rise > 0;
            }
        // The count confirms from the grid alone that the pose shows sky, or none where no corners
        // are expected.
        if (pose.corners == 0) {
            EXPECT_EQ(sky, 0);
        } else {
            EXPECT_GT(sky, 0);
        }
    }
}

}  // namespace
