// The procedural animal: proportions from the Visual's extents, the gait from the speed,
// and the motions as poses. Pure mathematics, checked on the parts' world corners.
#include <gtest/gtest.h>

#include <algorithm>

#include <glm/gtc/constants.hpp>

#include "render/animal_rig.h"

namespace {

struct Extent {
    glm::vec3 min{1e9f}, max{-1e9f};
};

Extent Bounds(const std::vector<wp::RigPart>& parts) {
    Extent e;
    for (const wp::RigPart& p : parts)
        for (int i = 0; i < 8; ++i) {
            const glm::vec4 c{(i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f,
                              (i & 4) ? 0.5f : -0.5f, 1};
            const glm::vec3 w = glm::vec3(p.model * c);
            e.min = glm::min(e.min, w);
            e.max = glm::max(e.max, w);
        }
    return e;
}

// The last four boxes before the tail are the legs.
glm::vec3 LegFoot(const std::vector<wp::RigPart>& parts, int leg) {
    const glm::mat4& m = parts[parts.size() - 5 + static_cast<size_t>(leg)].model;
    return glm::vec3(m * glm::vec4(0, -0.5f, 0, 1));
}

TEST(AnimalRig, ProportionsFollowTheExtentsSoKindsDiffer) {
    const glm::vec4 c{0.5f, 0.4f, 0.3f, 1}, a{0.8f, 0.8f, 0.8f, 1};
    const wp::AnimalPose still;
    struct Kind {
        const char* name;
        glm::vec3 size;
    };
    for (const Kind& k : {Kind{"deer", {0.8f, 1.4f, 1.7f}}, Kind{"boar", {0.8f, 0.9f, 1.5f}},
                          Kind{"bear", {1.4f, 1.4f, 2.4f}}, Kind{"rabbit", {0.3f, 0.35f, 0.45f}}}) {
        const auto parts = wp::build_animal(k.size, c, a, still);
        const Extent e = Bounds(parts);
        // Standing on the ground, about as tall and long as asked.
        EXPECT_NEAR(e.min.y, 0.0f, 0.02f * k.size.y) << k.name;
        EXPECT_GT(e.max.y, 0.7f * k.size.y) << k.name;
        EXPECT_LT(e.max.y, 1.3f * k.size.y) << k.name;
        EXPECT_GT(e.max.z - e.min.z, 0.7f * k.size.z) << k.name;
        EXPECT_GT(e.max.z, 0.0f) << k.name;  // the head is in front (+Z)
    }
    // A deer stands on longer legs, for its height, than a boar.
    auto leg_share = [&](glm::vec3 size) {
        const auto parts = wp::build_animal(size, c, a, still);
        const glm::mat4& leg = parts[parts.size() - 5].model;
        return glm::length(glm::vec3(leg[1])) / size.y;
    };
    EXPECT_GT(leg_share({0.8f, 1.4f, 1.7f}), leg_share({0.8f, 0.9f, 1.5f}) + 0.05f);
}

TEST(AnimalRig, WalkingSwingsTheLegsAndAFallLaysTheAnimalDown) {
    const glm::vec3 size{0.7f, 0.9f, 1.6f};
    const glm::vec4 c{0.5f, 0.5f, 0.5f, 1};
    wp::AnimalPose pose;
    pose.speed = 4;
    pose.cycle = glm::half_pi<float>();
    const auto walking = wp::build_animal(size, c, c, pose);
    // Diagonal legs move together, the pairs on one side apart.
    const float front_left = LegFoot(walking, 0).z, front_right = LegFoot(walking, 1).z;
    EXPECT_GT(std::abs(front_left - front_right), 0.1f);
    pose.speed = 0;
    const auto standing = wp::build_animal(size, c, c, pose);
    EXPECT_NEAR(LegFoot(standing, 0).z - LegFoot(standing, 2).z,
                LegFoot(standing, 1).z - LegFoot(standing, 3).z, 1e-4);

    pose.weights["fall"] = 1;
    const Extent fallen = Bounds(wp::build_animal(size, c, c, pose));
    EXPECT_LT(fallen.max.y, 0.8f * Bounds(standing).max.y);  // on its side
    EXPECT_GT(fallen.min.y, -0.1f);  // not sunk into the ground

    wp::AnimalPose graze;
    graze.weights["graze"] = 1;
    const Extent head_down = Bounds(wp::build_animal(size, c, c, graze));
    EXPECT_LT(head_down.max.y, Bounds(standing).max.y);  // the head goes down
}

}  // namespace
