// Minimap: a map of the level from above around the followed character, shown in the
// widget's UiLayout rectangle: the ground, the water, the character's heading, creatures as
// dots and the objects of one layer (spawn zones) as outlines. Switching its object off
// hides it. Data only: the windowed front end draws it.
#pragma once

#include "platform/engine/component.h"

namespace wp {

class Minimap : public Component {
public:
    // Half the width of the ground shown, around the character. [Units: m] [Limit: > 0]
    float range = 60.0f;
    // Objects on this layer with a collider are drawn as outlines (-1: none).
    int zone_layer = -1;
};

}  // namespace wp
