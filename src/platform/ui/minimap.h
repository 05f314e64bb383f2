// Minimap: a map of the level from above around the followed character, shown in the
// widget's UiLayout rectangle: the ground, the water, the character's heading, creatures as
// dots and the objects of one layer (spawn zones) as outlines. Switching its object off
// hides it. Data only: the windowed front end draws it.
//
// WorldMarker: a place the player is sent to (a running marker on an active object). The
// front end marks it over the object on the screen, with an arrow at the screen's edge
// while it is out of view, and as a diamond on the minimap (at the map's rim when it lies
// beyond it).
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

class WorldMarker : public Component {
public:
    // The marker's point above the object's origin. [Units: m]
    float height = 4.5f;
};

}  // namespace wp
