// The free-flying camera: keys w, s, a, d move the object along its own axes, the up and
// down arrows tilt it about its own x axis, the left and right arrows turn it about the
// world's vertical. Keys combine within a frame.
#pragma once

#include "platform/engine/component.h"

class TempCameraMove : public wp::Component {
public:
    float speed = 200;  // [Units: m/s]
    float rotateSpeed = 40;  // [Units: degrees/s]

    void update() override;
};
