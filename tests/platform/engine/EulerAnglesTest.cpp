// Euler angles in the designers' order (roll, pitch, then heading) and back.
#include <gtest/gtest.h>

#include "platform/engine/euler_angles.h"

namespace {

TEST(EulerAngles, RoundTripInTheDesignersOrder) {
    for (const glm::vec3 e : {glm::vec3(10, 20, 30), glm::vec3(350, 45, 3), glm::vec3(0, 270, 357),
                              glm::vec3(80, 190, 0)}) {
        const glm::vec3 back = wp::euler_from_quat(wp::quat_from_euler(e));
        EXPECT_NEAR(back.x, e.x, 1e-3) << e.x << "," << e.y << "," << e.z;
        EXPECT_NEAR(back.y, e.y, 1e-3);
        EXPECT_NEAR(back.z, e.z, 1e-3);
    }
    // Roll first, then pitch, then heading: yaw 90 turns the rolled right axis to world −Z.
    const glm::quat q = wp::quat_from_euler({0, 90, 0});
    const glm::vec3 right = q * glm::vec3(1, 0, 0);
    EXPECT_NEAR(right.z, -1, 1e-5);
}

}  // namespace
