// The main menu's more-apps panel: the maker's other apps in a scrolling list, opened by the
// main panel's "More games" button, which stays hidden while the list is empty.
//
//   MoreApps               MoreAppsHandler, ItemLoader (built-in entries), MoreAppsScrollController
//     MoreAppsPanel        the pop-up (layer 1): title, viewport, close button
//       MoreAppsViewport   ScrollView over MoreAppsContent, whose children are the entries
//       MoreAppsCloseButton
#include <glm/gtc/quaternion.hpp>

#include "crosspromo/CatalogueSprites.h"
#include "crosspromo/CatalogueUrl.h"
#include "crosspromo/ItemLoader.h"
#include "crosspromo/ItemView.h"
#include "crosspromo/MoreAppsHandler.h"
#include "crosspromo/MoreAppsScrollController.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene.h"
#include "platform/ui/button_widget.h"
#include "platform/ui/image_widget.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/text_widget.h"
#include "platform/ui/ui_layout.h"
#include "scenes/MainMenuParts.h"

namespace MainMenuParts {
namespace {

constexpr glm::vec2 kPanelSize{700, 560};
constexpr glm::vec2 kViewportOffset{0, 10};
constexpr glm::vec2 kViewportSize{640, 400};
constexpr float kRowHeight = 110;
constexpr glm::vec2 kEntrySize{620, 100};
// The first row's centre, from the screen's centre: the viewport's top plus half a row.
constexpr float kFirstRowY = kViewportOffset.y - kViewportSize.y / 2 + kRowHeight / 2;

void Layout(wp::GameObject& o, glm::vec2 offset, glm::vec2 size) {
    o.add_component_with<wp::UiLayout>([&](wp::UiLayout& l) {
        l.anchor = {0.5f, 0.5f};
        l.offset = offset;
        l.size = size;
    });
}

// One entry as the first row: a plate that is the button, the icon at its left, the title.
wp::ObjectTemplate EntryTemplate() {
    return {"MoreAppsItem", [](wp::GameObject& root) {
                wp::Engine& engine = wp::Engine::current();
                Layout(root, {0, kFirstRowY}, kEntrySize);
                auto* plate = root.add_component<wp::ImageWidget>();
                plate->color = {0.16f, 0.2f, 0.26f, 1};
                auto* button = root.add_component<wp::ButtonWidget>();
                wp::GameObject* icon = engine.create_object("Icon", &root);
                Layout(*icon, {-kEntrySize.x / 2 + 55, kFirstRowY}, {80, 80});
                auto* image = icon->add_component<wp::ImageWidget>();
                wp::GameObject* name = engine.create_object("Name", &root);
                Layout(*name, {50, kFirstRowY}, {kEntrySize.x - 160, 40});
                auto* text = name->add_component<wp::TextWidget>();
                root.add_component_with<ItemView>([&](ItemView& v) {
                    v.icon = image;
                    v.appName = text;
                    v.btn = button;
                });
            }};
}

// Shown until the catalogue's first entry replaces them; the icons are drawn here.
std::vector<ItemLoader::ItemElement> BuiltInApps() {
    return {
        {DrawnIcon(0x2f7f6f, 0xf2d27a), "Otter Rapids", "com.wildpawgames.otter"},
        {DrawnIcon(0xc4572a, 0xfbeee0), "Fox Trails", "com.wildpawgames.foxtrails"},
        {DrawnIcon(0x35407a, 0xe8e4ff), "Owl Watch", "com.wildpawgames.owlwatch"},
    };
}

}  // namespace

void BuildMoreAppsPanel(const GameScenes::MenuUi& ui, wp::GameObject* moreGamesButton) {
    wp::GameObject* holder = ui.scene.create_object("MoreApps", ui.canvas);
    wp::GameObject* panel = ui.Panel("MoreAppsPanel", "MORE GAMES", kPanelSize);
    panel->set_parent(holder);
    wp::GameObject* viewport =
        ui.Node("MoreAppsViewport", panel, {0.5f, 0.5f}, kViewportOffset, kViewportSize);
    auto* scroll = viewport->add_component<wp::ScrollView>();
    wp::GameObject* content =
        ui.Node("MoreAppsContent", viewport, {0.5f, 0.5f}, kViewportOffset, kViewportSize);
    ui.Button("MoreAppsCloseButton", panel, {0.5f, 0.5f}, {0, kPanelSize.y / 2 - 45}, "Close",
              [panel] { panel->set_active(false); });

    holder->add_component_with<ItemLoader>([](ItemLoader& l) { l.AndroidApps = BuiltInApps(); });
    holder->add_component_with<MoreAppsScrollController>([&](MoreAppsScrollController& list) {
        list._itemPrefab = EntryTemplate();
        list._fitter = content;
        list.scrollView = scroll;
        list.rowHeight = kRowHeight;
    });
    holder->add_component_with<MoreAppsHandler>([&](MoreAppsHandler& h) {
        h.logOn = true;
        h._moreAppsBtn = moreGamesButton;
        h.configFileUrl = CatalogueUrl();
    });
    if (moreGamesButton == nullptr) return;
    if (auto* button = moreGamesButton->get_component<wp::ButtonWidget>()) {
        button->clear_listeners();
        button->add_listener([panel, scroll] {
            scroll->scroll_to_top();
            panel->set_active(true);
        });
    }
}

}  // namespace MainMenuParts
