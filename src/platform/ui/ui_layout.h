// UiLayout: where a widget sits on the screen, for the windowed front end. The position is
// an anchor on the screen (0,0 top-left to 1,1 bottom-right) plus an offset, both in a
// reference resolution of 1280×720 landscape that the renderer scales to the window.
#pragma once

#include <glm/vec2.hpp>

#include "platform/engine/component.h"

namespace wp {

class UiLayout : public Component {
public:
    glm::vec2 anchor{0.5f, 0.5f};  // screen fraction
    glm::vec2 offset{0.0f};  // [Units: reference pixels] of the widget's centre
    glm::vec2 size{100.0f, 40.0f};  // [Units: reference pixels]
    // Radial rings fill around their centre; bars fill from the left.
    bool radial = false;
    // Widgets are drawn, and take clicks, in tree order within a draw layer; a higher layer
    // comes above every lower one. A widget's layer is the highest of its own and its
    // ancestors' layouts', so a modal panel lifts its buttons with it.
    int draw_layer = 0;
};

}  // namespace wp
