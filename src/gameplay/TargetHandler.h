// On the character: every frame, wakes the creature spawn zones within reach.
#pragma once

#include <cstdint>

#include "platform/engine/component.h"

class TargetHandler : public wp::Component {
public:
    float T_Radius = 5;  // radius of the search sphere [Units: m]
    uint32_t TargetLayer = 0;  // layers of the spawn zones (bit N = layer N)
    static constexpr int MaxHits = 10;
    static constexpr float SweepDistance = 10;

    void update() override;
};
