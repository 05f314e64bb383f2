/*
 * Builds a scene's widgets in steps. Each builder has Node create the object with its layout, then
 * adds its own component and returns a pointer to it. Panel instead returns the object, a hidden
 * node that gets a background image and a Text title as its child. No pointer is stored here, so a
 * caller that wants to change a widget later keeps what it was given.
 */
#include "scenes/MenuUi.h"

#include "platform/engine/scene.h"
#include "platform/ui/button_widget.h"
#include "platform/ui/image_widget.h"
#include "platform/ui/text_widget.h"
#include "platform/ui/ui_layout.h"

namespace GameScenes {

wp::GameObject* MenuUi::Node(const std::string& name, wp::GameObject* parent, glm::vec2 anchor,
                             glm::vec2 offset, glm::vec2 size, bool visible) const {
    wp::GameObject* o = scene.create_object(name, parent != nullptr ? parent : canvas);
    o->add_component_with<wp::UiLayout>([&](wp::UiLayout& l) {
        l.anchor = anchor;
        l.offset = offset;
        l.size = size;
    });
    // Applied after the layout is filled in, so a hidden node already has its place when it is
    // activated later.
    o->set_active(visible);
    return o;
}

wp::ImageWidget* MenuUi::Image(const std::string& name, wp::GameObject* parent, glm::vec2 anchor,
                               glm::vec2 offset, glm::vec2 size, glm::vec4 color) const {
    return Node(name, parent, anchor, offset, size)
        ->add_component_with<wp::ImageWidget>([&](wp::ImageWidget& i) { i.color = color; });
}

wp::TextWidget* MenuUi::Text(const std::string& name, wp::GameObject* parent, glm::vec2 anchor,
                             glm::vec2 offset, const std::string& text, glm::vec2 size) const {
    return Node(name, parent, anchor, offset, size)->add_component<wp::TextWidget>(text);
}

wp::ButtonWidget* MenuUi::Button(const std::string& name, wp::GameObject* parent, glm::vec2 anchor,
                                 glm::vec2 offset, const std::string& label,
                                 std::function<void()> action, glm::vec2 size) const {
    auto* b =
        Node(name, parent, anchor, offset, size)
            ->add_component_with<wp::ButtonWidget>([&](wp::ButtonWidget& w) { w.label = label; });
    b->add_listener(std::move(action));
    return b;
}

wp::GameObject* MenuUi::Panel(const std::string& name, const std::string& title, glm::vec2 size,
                              int layer) const {
    wp::GameObject* panel = Node(name, nullptr, {0.5f, 0.5f}, {0, 0}, size, false);
    // Node has already added this layout, so only the layer and the blocking remain to be set.
    auto* layout = panel->get_component<wp::UiLayout>();
    layout->draw_layer = layer;
    layout->block = layer > 0 ? wp::UiBlock::Screen : wp::UiBlock::Inside;
    panel->add_component_with<wp::ImageWidget>([](wp::ImageWidget& i) {
        i.color = {0.05f, 0.07f, 0.1f, 1.0f};
    });
    // Offsets grow downwards from the panel's centre: a height of 420 gives -210 + 40 = -170,
    // which puts the title 40 below the top edge.
    Text(name + "Title", panel, {0.5f, 0.5f}, {0, -size.y / 2 + 40}, title, {size.x - 40, 40});
    return panel;
}

}  // namespace GameScenes
