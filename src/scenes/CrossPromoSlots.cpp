#include "scenes/CrossPromoSlots.h"

#include "crosspromo/CatalogueSprites.h"
#include "crosspromo/CatalogueUrl.h"
#include "crosspromo/ItemLoaderNativeAds.h"
#include "crosspromo/ItemViewNativeAds.h"
#include "crosspromo/ItemViewRectangle.h"
#include "crosspromo/MoreAppsHandlerNativeAds.h"
#include "crosspromo/MoreAppsHandlerRectangle.h"
#include "crosspromo/RandomActivationNative.h"
#include "crosspromo/RandomActivationRectangle.h"
#include "platform/engine/scene.h"
#include "platform/ui/button_widget.h"
#include "platform/ui/image_widget.h"
#include "platform/ui/text_widget.h"
#include "platform/ui/ui_layout.h"
#include "scenes/GameScenes.h"

namespace CrossPromoSlots {
namespace {

wp::GameObject* Node(wp::GameObject& parent, const char* name, glm::vec2 offset, glm::vec2 size) {
    return GameScenes::AddWidget(*parent.scene(), &parent, name, {0.5f, 0.5f}, offset, size);
}

// An entry view laid out around (0, 0) for a slot of `size`: the entry's own button is the
// card (it covers the slot, so a press anywhere opens the store page), the icon on its left,
// the title and a small invitation right of it. The list moves it onto its slot.
template <class View>
wp::ObjectTemplate EntryTemplate(const char* name, glm::vec2 size,
                                 wp::Handle<wp::ButtonWidget> View::*button) {
    return {name, [size, button](wp::GameObject& entry) {
                entry.add_component_with<wp::UiLayout>([&](wp::UiLayout& l) { l.size = size; });
                auto* view = entry.add_component<View>();
                view->*button = entry.add_component<wp::ButtonWidget>();
                const float iconSide = size.y - 24;
                const float iconX = -size.x / 2 + 12 + iconSide / 2;
                const float textX = (iconX + iconSide / 2 + size.x / 2) / 2;
                const glm::vec2 textSize{size.x - iconSide - 36, 36};
                view->icon = Node(entry, "Icon", {iconX, 0}, {iconSide, iconSide})
                                 ->add_component<wp::ImageWidget>();
                view->appName =
                    Node(entry, "Title", {textX, -18}, textSize)->add_component<wp::TextWidget>();
                Node(entry, "Invitation", {textX, 22}, textSize)
                    ->add_component<wp::TextWidget>("Play free");
            }};
}

// The slot's list, with entries of `View` sized for the slot.
template <class List, class View>
List* AddList(wp::GameObject& slot, const char* entryName,
              wp::Handle<wp::ButtonWidget> View::*button) {
    const glm::vec2 size = slot.get_component<wp::UiLayout>()->size;
    return slot.add_component_with<List>(
        [&](List& l) { l._itemPrefab = EntryTemplate<View>(entryName, size, button); });
}

}  // namespace

wp::GameObject* AddNativeSlot(wp::Scene& scene, wp::GameObject* mainPanel) {
    // Bottom right of the play button (260 wide at the bottom centre), below the right
    // column of menu buttons.
    wp::GameObject* slot = GameScenes::AddWidget(scene, mainPanel, "NativeCrossPromo", {0.5f, 1},
                                                 {340, -150}, {300, 140});
    auto* list = AddList<MoreAppsScrollControllerNativeAds>(*slot, "NativeCrossPromoEntry",
                                                            &ItemViewNativeAds::btnNativeAds);
    slot->add_component_with<ItemLoaderNativeAds>([](ItemLoaderNativeAds& l) {
        l.AndroidAppsNativeAds = {
            {DrawnIcon(0x2E7D5B, 0xF2C14E), "Fox Den Builder", "com.wildpawgames.foxden"}};
    });
    slot->add_component_with<MoreAppsHandlerNativeAds>(
        [](MoreAppsHandlerNativeAds& h) { h.configFileUrl = CatalogueUrl(); });
    slot->add_component_with<RandomActivationNative>(
        [&](RandomActivationNative& r) { r.masControllerNative = list; });
    return slot;
}

wp::GameObject* AddRectangleSlot(wp::Scene& scene, wp::GameObject* failPanel) {
    wp::GameObject* handler = scene.create_object("RectangleCrossPromoHandler");
    handler->add_component_with<MoreAppsHandlerRectangle>(
        [](MoreAppsHandlerRectangle& h) { h.configFileUrl = CatalogueUrl(); });
    // The fail panel (640 x 400 at the centre) has its title 140 above the centre, the
    // "ad loading" line 90 above it and its buttons 80 below it: the slot takes the band
    // between them.
    wp::GameObject* slot = GameScenes::AddWidget(scene, failPanel, "RectangleCrossPromo",
                                                 {0.5f, 0.5f}, {0, -5}, {460, 96});
    auto* list = AddList<MoreAppsScrollControllerRectangle>(*slot, "RectangleCrossPromoEntry",
                                                            &ItemViewRectangle::btn);
    slot->add_component_with<RandomActivationRectangle>(
        [&](RandomActivationRectangle& r) { r.masControllerRectangle = list; });
    return slot;
}

}  // namespace CrossPromoSlots
