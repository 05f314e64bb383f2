/*
 * Creates a named object with a screen layout under the given parent and returns it, so that a
 * caller can chain the widget's component onto it.
 */
#include "platform/engine/scene.h"
#include "platform/ui/ui_layout.h"
#include "scenes/GameScenes.h"

namespace GameScenes {

wp::GameObject* AddWidget(wp::Scene& scene, wp::GameObject* parent, const char* name,
                          glm::vec2 anchor, glm::vec2 offset, glm::vec2 size) {
    wp::GameObject* o = scene.create_object(name, parent);
    o->add_component_with<wp::UiLayout>([&](wp::UiLayout& l) {
        l.anchor = anchor;
        l.offset = offset;
        l.size = size;
    });
    return o;
}

}  // namespace GameScenes
