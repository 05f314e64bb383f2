// ScrollView: a viewport over a list taller than it, as a phone's scrolling list.
//
// The component sits on the list's viewport object, whose UiLayout is the visible
// rectangle. Every widget below that object is drawn moved up by `scroll` and clipped to
// the viewport, and takes presses only inside it; the window scrolls it with the mouse
// wheel and by dragging. Lists place their entries at fixed offsets (shift_layouts) and
// tell the view how tall their content is.
#pragma once

#include <algorithm>

#include <glm/vec2.hpp>

#include "platform/engine/component.h"

namespace wp {

class GameObject;

class ScrollView : public Component {
public:
    // Height of everything under the viewport, from its top. [Units: reference pixels]
    float content_height = 0;
    // How far the content is scrolled up, 0 at the top. [Units: reference pixels]
    float scroll() const { return scroll_; }
    // Scrolls by `delta` (positive: further down the list), kept within the content.
    void scroll_by(float delta, float viewport_height) {
        scroll_ =
            std::clamp(scroll_ + delta, 0.0f, std::max(0.0f, content_height - viewport_height));
    }
    void scroll_to_top() { scroll_ = 0; }
    // scroll_by() within the height of the viewport's own UiLayout (the wheel, a drag);
    // nothing without one.
    void scroll_in_viewport(float delta);
    // Reference pixels one wheel notch scrolls.
    static constexpr float kWheelStep = 40.0f;

private:
    float scroll_ = 0;
};

// Adds `delta` to the offset of every UiLayout in `root`'s subtree (root included): moves a
// list entry built from a template to its row. [Units: reference pixels]
void shift_layouts(GameObject& root, glm::vec2 delta);

}  // namespace wp
