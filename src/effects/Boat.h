// Makes an object bob and roll like a boat on waves: its height swings `moveDis` about the
// height it started at, and it rolls ±3° about its own forward axis, 1.5 radians ahead of
// the bobbing, both at `waveSpeed` radians per second of game time.
#pragma once

#include "platform/engine/component.h"

class Boat : public wp::Component {
public:
    float orgY = 0;  // the rest height, taken at start [Units: m]
    float waveSpeed = 1;  // [Units: rad/s]
    float moveDis = 0.2f;  // [Units: m]

    void start() override;
    void update() override;
};
