/*
 * Builds a sample panel once, from a system that runs after each update. StartUiPreview only
 * registers that system; the panel itself waits until a scene is active. BuildPanel then places
 * widgets by their centres in screen coordinates, children included, and fills them with pictures
 * made in memory.
 */
#include "app/UiPreview.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/graphics/sprite.h"
#include "platform/store/debug_log.h"
#include "platform/ui/button_widget.h"
#include "platform/ui/image_widget.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/ui_layout.h"
#include "scenes/GameScenes.h"

namespace {

struct Rgb {
    uint8_t r, g, b;
};

constexpr int kRows = 10;
// Rows are 80 high, so this pitch leaves a gap of 20 between them.
constexpr float kRowPitch = 100.0f;  // [Units: reference pixels]

// A widget placed by its centre on the reference screen.
wp::GameObject* Widget(wp::Scene& scene, wp::GameObject* parent, const std::string& name,
                       glm::vec2 centre, glm::vec2 size) {
    return GameScenes::AddWidget(scene, parent, name.c_str(), {0, 0}, centre, size);
}

// A picture of `width` x `height` whose columns left of `split` are `left`, the rest `right`.
std::shared_ptr<const wp::Sprite> TwoColourPicture(int width, int height, int split, Rgb left,
                                                   Rgb right) {
    // Pixels are stored row by row, four bytes each: in a 64-wide picture, x = 2, y = 1 starts at
    // byte (64 + 2) * 4 = 264. A split equal to the width gives a single colour, as the row icon
    // uses.
    auto texture = std::make_shared<wp::PixelTexture>(width, height);
    std::vector<uint8_t> rgba(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const Rgb c = x < split ? left : right;
            uint8_t* p = &rgba[(static_cast<size_t>(y) * static_cast<size_t>(width) +
                                static_cast<size_t>(x)) *
                               4];
            p[0] = c.r;
            p[1] = c.g;
            p[2] = c.b;
            p[3] = 255;
        }
    texture->set_pixels(std::move(rgba));
    return wp::make_sprite(std::move(texture), {0.5f, 0.5f}, 40);
}

void BuildPanel(wp::Engine& engine, wp::Scene& scene) {
    wp::GameObject* root = Widget(scene, nullptr, "UiPreview", {640, 360}, {1280, 720});
    // Only the root is marked; the other widgets hang below it and stay with it.
    engine.dont_destroy_on_load(root);
    root->get_component<wp::UiLayout>()->draw_layer = 100;
    root->add_component<wp::ImageWidget>()->color = {0.2f, 0.2f, 0.22f, 1};

    Widget(scene, root, "Picture", {300, 200}, {200, 200})
        ->add_component<wp::ImageWidget>()
        ->set_picture(TwoColourPicture(64, 32, 32, {255, 0, 0}, {0, 0, 255}));

    wp::GameObject* list = Widget(scene, root, "List", {900, 360}, {400, 300});
    list->add_component<wp::ImageWidget>()->color = {0.05f, 0.05f, 0.05f, 1};
    // Ten rows make 1000 units of content in a view 300 high, so 700 of them lie outside it at a
    // time.
    list->add_component<wp::ScrollView>()->content_height = kRows * kRowPitch;
    // Every row shares one icon, as list entries share a downloaded icon's texture.
    const std::shared_ptr<const wp::Sprite> icon =
        TwoColourPicture(16, 16, 16, {0, 200, 0}, {0, 200, 0});
    // The list's upper edge: its centre less half its height, 210. Row 0 is then centred at 260
    // and row 9 at 1160, below the view until scrolled.
    const float top = 360 - 150;
    for (int i = 0; i < kRows; ++i) {
        const float y = top + kRowPitch * (static_cast<float>(i) + 0.5f);
        wp::GameObject* row = Widget(scene, list, "Row" + std::to_string(i), {900, y}, {380, 80});
        auto* button = row->add_component<wp::ButtonWidget>();
        button->label = "Entry " + std::to_string(i);
        // The index is captured by value because the listener runs long after the loop has ended.
        button->add_listener(
            [i] { wp::log("ui preview: Entry " + std::to_string(i) + " pressed"); });
        Widget(scene, row, "Icon", {740, y}, {40, 40})
            ->add_component<wp::ImageWidget>()
            ->set_picture(icon);
    }
}

}  // namespace

void StartUiPreview(wp::Engine& engine, bool on) {
    if (!on) return;
    // Kept on the heap because the system outlives this call, and shared so that copies of the
    // lambda see the same flag.
    auto pending = std::make_shared<bool>(true);
    engine.add_system(wp::Engine::SystemPhase::AfterUpdate, [&engine, pending] {
        // Until a scene is active the flag stays set and the next update tries again.
        if (!*pending || engine.active_scene() == nullptr) return;
        *pending = false;
        BuildPanel(engine, *engine.active_scene());
    });
}
