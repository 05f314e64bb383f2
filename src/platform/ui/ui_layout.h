// UiLayout: where a widget sits on the screen, for the windowed front end. The position is
// an anchor on the screen (0,0 top-left to 1,1 bottom-right) plus an offset, both in a
// reference resolution of 1280×720 landscape that the renderer scales to the window.
#pragma once

#include <limits>

#include <glm/vec2.hpp>

#include "platform/engine/component.h"

namespace wp {

// What a shown widget does to presses that reach it without landing on one of its own
// buttons (or on anything above it).
enum class UiBlock {
    None,  // they fall through to what lies below
    Inside,  // a press inside its rectangle stops there (a panel's backing)
    Screen,  // modal: every press on the screen stops there, and so do key presses of
             // buttons below it
};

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
    UiBlock block = UiBlock::None;
    // While it is shown, the widgets of the draw layers from this one up to (not including)
    // its own are off the screen: not drawn, not hit, not pressed by name. A dialog puts the
    // banners below it away, a cut scene the whole HUD. The default puts nothing away.
    int hides_layers_from = std::numeric_limits<int>::max();
};

}  // namespace wp
