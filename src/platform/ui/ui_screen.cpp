/*
 * Places widgets on the window and decides which one a press reaches. A UiScreen maps the
 * reference resolution to window pixels, and place() adds the effect of scroll views.
 * active_widgets() flattens the loaded scenes into one list, lowest widget first; the hit tests
 * walk it backwards, so the topmost widget answers first. Pressing by name uses the same list and
 * the same blocking rule, so a covered button can't be pressed that way either.
 */
#include "platform/ui/ui_screen.h"

#include <algorithm>
#include <iterator>
#include <limits>
#include <utility>

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/ui/button_widget.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/ui_layout.h"

namespace wp {

// Sizes below 1 become 1, so the scale stays positive. The smaller ratio wins and the rest is
// split evenly: a 1920x1200 window with a 1280x720 reference gets scale 1.5 and an origin of (0,
// 60).
UiScreen::UiScreen(int width, int height)
    : width_(std::max(1, width)), height_(std::max(1, height)) {
    scale_ = std::min(static_cast<float>(width_) / kUiReferenceWidth,
                      static_cast<float>(height_) / kUiReferenceHeight);
    origin_ = {(static_cast<float>(width_) - kUiReferenceWidth * scale_) * 0.5f,
               (static_cast<float>(height_) - kUiReferenceHeight * scale_) * 0.5f};
}

UiRect UiScreen::area() const {
    return {to_window({0, 0}), to_window({kUiReferenceWidth, kUiReferenceHeight})};
}

// Ignores scrolling, which place() adds. Anchor (0.5, 0.5), no offset and size 100x40 span (590,
// 340) to (690, 380) in reference pixels.
UiRect UiScreen::rect_of(const UiLayout& layout) const {
    const glm::vec2 centre =
        layout.anchor * glm::vec2(kUiReferenceWidth, kUiReferenceHeight) + layout.offset;
    const glm::vec2 half = layout.size * 0.5f;
    return {to_window(centre - half), to_window(centre + half)};
}

namespace {

// A running scroll view on `object` that has a viewport rectangle, else nullptr.
const ScrollView* viewport_view(const GameObject& object) {
    // Callers dereference the layout after a non-null result, so its presence is part of the test.
    const auto* view = object.get_component<ScrollView>();
    const auto* layout = object.get_component<UiLayout>();
    return view != nullptr && view->is_running() && layout != nullptr ? view : nullptr;
}

}  // namespace

UiPlacement UiScreen::place(const GameObject& object) const {
    UiPlacement out;
    out.rect = rect_of(*object.get_component<UiLayout>());
    // The object moves up by the scroll of every view above it; a viewport only by the
    // views above that viewport. Walking up from the nearest view, each viewport is first
    // moved down by the scrolls seen so far (its own included), then everything up by the
    // total: a viewport ends up moved by the views beyond it alone.
    float shift = 0;  // window pixels
    // Starts at the parent, so a view's own scroll never moves the view itself. With scale 1, an
    // inner scroll of 10 and an outer one of 20, the viewports first move down by 10 and 30;
    // taking off the total of 30 leaves the inner one 20 up, the outer one in place and the object
    // 30 up.
    for (const GameObject* a = object.parent(); a != nullptr; a = a->parent()) {
        const ScrollView* view = viewport_view(*a);
        if (view == nullptr) continue;
        shift += view->scroll() * scale_;
        UiRect viewport = rect_of(*a->get_component<UiLayout>());
        viewport.min.y += shift;
        viewport.max.y += shift;
        out.clip = out.clipped ? out.clip.intersect(viewport) : viewport;
        out.clipped = true;
    }
    out.rect.min.y -= shift;
    out.rect.max.y -= shift;
    if (out.clipped) {
        out.clip.min.y -= shift;
        out.clip.max.y -= shift;
    }
    return out;
}

namespace {

struct LayeredWidget {
    int layer;
    GameObject* object;
};

// Adds a parent before its children, which press_button() relies on. An inactive object drops its
// whole subtree, but one whose layout is missing or not running is merely left out and its
// children are still visited. Layers start at 0 and only rise: a child of layer 0 under a panel of
// layer 5 gets 5, and a negative layer has no effect.
void collect(GameObject& object, int inherited_layer, std::vector<LayeredWidget>& out) {
    if (!object.active_in_hierarchy()) return;
    int layer = inherited_layer;
    if (auto* layout = object.get_component<UiLayout>();
        layout != nullptr && layout->is_running()) {
        layer = std::max(layer, layout->draw_layer);
        out.push_back({layer, &object});
    }
    for (const auto& child : object.children()) collect(*child, layer, out);
}

ButtonWidget* running_button(GameObject& object) {
    auto* button = object.get_component<ButtonWidget>();
    return button != nullptr && button->is_running() ? button : nullptr;
}

}  // namespace

std::vector<GameObject*> active_widgets(const Engine& engine) {
    std::vector<LayeredWidget> layered;
    for (Scene* scene : engine.loaded_scenes())
        for (const auto& root : scene->roots()) collect(*root, 0, layered);
    // The sort must be stable, so that widgets of equal layer keep their tree order.
    std::stable_sort(
        layered.begin(), layered.end(),
        [](const LayeredWidget& a, const LayeredWidget& b) { return a.layer < b.layer; });
    // The layers put away, as [from, to) ranges.
    std::vector<std::pair<int, int>> hidden;
    // A widget in layer 10 that hides from 5 gives [5, 10): layers 5 to 9 go and layer 10 stays.
    // The default, the largest int, is never below a layer and adds no range.
    for (const LayeredWidget& w : layered)
        if (const int from = w.object->get_component<UiLayout>()->hides_layers_from; from < w.layer)
            hidden.emplace_back(from, w.layer);
    std::vector<GameObject*> out;
    out.reserve(layered.size());
    for (const LayeredWidget& w : layered)
        if (std::none_of(hidden.begin(), hidden.end(), [&w](const std::pair<int, int>& h) {
                return w.layer >= h.first && w.layer < h.second;
            }))
            out.push_back(w.object);
    return out;
}

namespace {

// Whether the widget `object`, shown, stops a press at `window_point`.
bool stops_press(const GameObject& object, const UiScreen& screen, glm::vec2 window_point) {
    // A screen-wide block ignores the point; an inside block tests the placed rectangle, scrolling
    // included.
    switch (object.get_component<UiLayout>()->block) {
        case UiBlock::Screen:
            return true;
        case UiBlock::Inside:
            return screen.place(object).hit(window_point);
        case UiBlock::None:
            break;
    }
    return false;
}

}  // namespace

// Each widget is tried as a button before its blocking is considered, so a button on a blocking
// layout still takes its press. A button that isn't interactable takes none, but its layout may
// still stop the press. An empty result means that nothing was met.
UiHit hit_at(const Engine& engine, const UiScreen& screen, glm::vec2 window_point) {
    const std::vector<GameObject*> widgets = active_widgets(engine);
    for (auto it = widgets.rbegin(); it != widgets.rend(); ++it) {
        ButtonWidget* button = running_button(**it);
        if (button != nullptr && button->interactable() && screen.place(**it).hit(window_point))
            return {*it, nullptr};
        if (stops_press(**it, screen, window_point)) return {nullptr, *it};
    }
    return {};
}

GameObject* button_at(const Engine& engine, const UiScreen& screen, glm::vec2 window_point) {
    return hit_at(engine, screen, window_point).button;
}

// Tests a view before its own blocking, so a blocking panel can still scroll. Buttons aren't
// looked at: one lying over a list lets the search go on unless its layout blocks.
ScrollView* scroll_view_at(const Engine& engine, const UiScreen& screen, glm::vec2 window_point) {
    const std::vector<GameObject*> widgets = active_widgets(engine);
    for (auto it = widgets.rbegin(); it != widgets.rend(); ++it) {
        if (viewport_view(**it) != nullptr && screen.place(**it).hit(window_point))
            return (*it)->get_component<ScrollView>();
        if (stops_press(**it, screen, window_point)) return nullptr;
    }
    return nullptr;
}

// Works on the filtered list, so a modal widget in a layer that is put away doesn't count.
bool modal_shown(const Engine& engine) {
    const std::vector<GameObject*> widgets = active_widgets(engine);
    return std::any_of(widgets.begin(), widgets.end(), [](const GameObject* o) {
        return o->get_component<UiLayout>()->block == UiBlock::Screen;
    });
}

bool press_button(const Engine& engine, const std::string& name) {
    const std::vector<GameObject*> widgets = active_widgets(engine);
    // Layouts are resolution-free, so the reference screen tells what is over a button.
    const UiScreen reference(static_cast<int>(kUiReferenceWidth),
                             static_cast<int>(kUiReferenceHeight));
    // Objects with the right name but no running button are passed over. The first one that has
    // such a button decides the result: if it is covered, the answer is false and later objects of
    // that name are not tried.
    for (auto it = widgets.begin(); it != widgets.end(); ++it) {
        if ((*it)->name() != name) continue;
        ButtonWidget* button = running_button(**it);
        if (button == nullptr) continue;
        // Everything later in layout order stands above the button (its ancestors come
        // before it).
        const glm::vec2 centre = reference.place(**it).rect.centre();
        if (std::any_of(std::next(it), widgets.end(), [&](const GameObject* above) {
                return stops_press(*above, reference, centre);
            }))
            return false;
        // The last use of `widgets`, so a click that changes the object tree can't upset the
        // search.
        return button->click();
    }
    return false;
}

}  // namespace wp
