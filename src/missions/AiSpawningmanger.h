// Picks a navigation-mesh point near the player for a replacement creature after a death
// (and once, 4 s after the scene starts). It places nothing yet: it logs the point found.
#pragma once

#include <glm/vec3.hpp>

#include "platform/engine/component.h"
#include "platform/engine/static_ref.h"

class AiSpawningmanger : public wp::Component {
public:
    static wp::StaticRef<AiSpawningmanger> Instance;

    int m_MaxRadius = 20;
    int m_MinRadius = 10;  // not used
    int poolindex = 0;
    glm::vec3 m_PositionToSpawn{0.0f};
    // Random samples tried in one call before it gives up.
    static constexpr int MaxTries = 30;
    static constexpr float SearchDistance = 500;

    void awake() override;
    void start() override;
    // Returns whether a point was found.
    bool AispawnNavmesh();
};
