// Turntable: turns its object slowly about the vertical axis, so a model on a stand shows
// every side while the player looks at it. Game time: a paused menu holds it.
#pragma once

#include "platform/engine/component.h"

class Turntable : public wp::Component {
public:
    float degreesPerSecond = 20;  // [Units: degrees/s] positive turns clockwise seen from above

    void update() override;
};
