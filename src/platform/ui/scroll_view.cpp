/*
 * Scrolls a view by its own layout's height and moves whole subtrees of laid-out objects.
 */
#include "platform/ui/scroll_view.h"

#include "platform/engine/game_object.h"
#include "platform/ui/ui_layout.h"

namespace wp {

void ScrollView::scroll_in_viewport(float delta) {
    if (const auto* layout = game_object()->get_component<UiLayout>())
        scroll_by(delta, layout->size.y);
}

// Shifts accumulate over repeated calls; an object without a UiLayout still passes the shift on to
// its children.
void shift_layouts(GameObject& root, glm::vec2 delta) {
    if (auto* layout = root.get_component<UiLayout>()) layout->offset += delta;
    for (const auto& child : root.children()) shift_layouts(*child, delta);
}

}  // namespace wp
