// UiScreen: where the widgets of the open scenes sit on a window. The layout's reference
// resolution (1280×720) is scaled uniformly to fit the window and centred (letterboxed),
// never stretched, so a rectangle here is the same for the renderer, the hit test, the
// input and the UI dump.
//
// Widgets under a ScrollView's object are placed moved up by the view's scroll and clipped
// to the viewport's rectangle (place()); one entirely outside is not shown and takes no
// press, and a press on its visible part counts only inside the viewport. Nested views add
// their scrolls and intersect their viewports.
#pragma once

#include <string>
#include <vector>

#include <glm/common.hpp>
#include <glm/vec2.hpp>

namespace wp {

class Engine;
class GameObject;
class ScrollView;
class UiLayout;

inline constexpr float kUiReferenceWidth = 1280.0f;
inline constexpr float kUiReferenceHeight = 720.0f;

struct UiRect {
    glm::vec2 min{0.0f};  // top-left [Units: window pixels]
    glm::vec2 max{0.0f};  // bottom-right
    bool contains(glm::vec2 p) const {
        return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y;
    }
    glm::vec2 centre() const { return (min + max) * 0.5f; }
    glm::vec2 size() const { return max - min; }
    // The overlap of two rectangles; empty (max <= min on an axis) when they do not meet.
    UiRect intersect(const UiRect& o) const { return {glm::max(min, o.min), glm::min(max, o.max)}; }
    bool empty() const { return max.x <= min.x || max.y <= min.y; }
};

// Where a widget is drawn and hit: its rectangle after the scroll views above it, and the
// viewport it is clipped to.
struct UiPlacement {
    UiRect rect;
    bool clipped = false;  // under a running scroll view: only `clip` of it shows
    UiRect clip;  // the viewports above it intersected (when clipped)
    // Some of it shows.
    bool visible() const { return !clipped || !rect.intersect(clip).empty(); }
    // `p` falls on the shown part.
    bool hit(glm::vec2 p) const { return rect.contains(p) && (!clipped || clip.contains(p)); }
};

class UiScreen {
public:
    // A window of `width` × `height` pixels. [Limit: >= 1 each; smaller values count as 1]
    UiScreen(int width, int height);

    int width() const { return width_; }
    int height() const { return height_; }
    // Window pixels per reference pixel.
    float scale() const { return scale_; }
    // The reference area on the window (the letterbox's inside).
    UiRect area() const;
    // Reference pixels to window pixels and back.
    glm::vec2 to_window(glm::vec2 reference) const { return origin_ + reference * scale_; }
    glm::vec2 to_reference(glm::vec2 window) const { return (window - origin_) / scale_; }
    // The widget's rectangle: its anchor on the reference screen plus its offset, as the
    // centre of a box of its size.
    UiRect rect_of(const UiLayout& layout) const;
    // The placement of `object`, which carries a UiLayout: rect_of() moved up by the scroll
    // of every running ScrollView on its ancestors, clipped to their viewports.
    UiPlacement place(const GameObject& object) const;

private:
    int width_;
    int height_;
    float scale_;
    glm::vec2 origin_{0.0f};
};

// Every object active in the hierarchy that carries a UiLayout, in layout order: by draw
// layer (UiLayout::draw_layer), and within a layer the loaded scenes in order (the
// survivors' scene first), each depth first. Later ones draw on top and take clicks first.
// The layers that a shown widget puts away (UiLayout::hides_layers_from) are left out.
std::vector<GameObject*> active_widgets(const Engine& engine);

// What a press at a point meets, from the top down: the first running interactable button
// that holds the point, unless a widget that blocks presses (UiLayout::block) stands above
// it there first.
struct UiHit {
    GameObject* button = nullptr;  // what the press presses, if anything
    GameObject* blocker = nullptr;  // else the panel that stopped it, if any
};
UiHit hit_at(const Engine& engine, const UiScreen& screen, glm::vec2 window_point);

// The button a press at `window_point` presses (hit_at's), or nullptr. Points outside a
// scrolled button's viewport miss it.
GameObject* button_at(const Engine& engine, const UiScreen& screen, glm::vec2 window_point);

// The topmost running scroll view whose (shown) viewport holds `window_point`, or nullptr:
// what the wheel and a drag there scroll. A blocking panel above it stops the search.
ScrollView* scroll_view_at(const Engine& engine, const UiScreen& screen, glm::vec2 window_point);

// A modal widget (UiBlock::Screen) is shown: a dialog that would come now waits for it.
bool modal_shown(const Engine& engine);

// Presses the running button on the active object named `name`; returns whether its
// listeners ran (false when none is shown, it is not interactable, or a modal widget or a
// blocking panel over its centre stands above it: a key cannot reach under a dialog).
bool press_button(const Engine& engine, const std::string& name);

}  // namespace wp
