// Under a spawn zone: each time it is enabled, moves its object to a random navigation-mesh
// point near the zone.
#pragma once

#include <glm/vec3.hpp>

#include "platform/engine/component.h"
#include "platform/engine/handle.h"

class NavigationChecker : public wp::Component {
public:
    float m_MaxRadius = 10;  // [Units: m]
    wp::Handle<wp::GameObject> Root;  // defaults to the object's parent
    // Random samples tried in one call before it gives up (the mesh may have no point near).
    static constexpr int MaxTries = 30;
    static constexpr float SearchDistance = 100;

    void awake() override;
    void on_enable() override;
    // Returns whether the object was moved.
    bool navmeshcheck();

private:
    glm::vec3 m_PositionToSpawn{0.0f};
};
