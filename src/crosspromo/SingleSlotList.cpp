#include "crosspromo/SingleSlotList.h"

#include "core/DeploymentSettings.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/ui/button_widget.h"
#include "platform/ui/image_widget.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/text_widget.h"
#include "platform/ui/ui_layout.h"

namespace {

// Puts every layout of `entry` on the slot's anchor, moved with the entry's root from where
// the template put it to the slot's centre, and gives the root the slot's size: the entry
// then covers the slot wherever the scene placed it.
void CoverSlot(wp::GameObject& entry, const wp::UiLayout& slot) {
    auto* root = entry.get_component<wp::UiLayout>();
    if (root == nullptr) root = entry.add_component<wp::UiLayout>();
    wp::shift_layouts(entry, slot.offset - root->offset);
    for (wp::UiLayout* layout : entry.get_components_in_children<wp::UiLayout>(true))
        layout->anchor = slot.anchor;
    root->size = slot.size;
}

}  // namespace

void SingleSlotList::AddItem(const ItemContainer& itemData) {
    if (itemData.appID == DeploymentSettings::AppPackageId) {
        LogSkippedOwnApp();
        return;
    }
    LogAdded(itemData);
    wp::GameObject* entry = wp::Engine::current().instantiate(_itemPrefab, glm::vec3(0),
                                                              glm::quat(1, 0, 0, 0), game_object());
    const EntryWidgets view = WidgetsOf(*entry);
    if (view.button != nullptr && itemData.btnAction) view.button->add_listener(itemData.btnAction);
    if (view.appName != nullptr) view.appName->set_text(itemData.appName);
    if (view.icon != nullptr) view.icon->set_picture(itemData.sprite);
    if (const auto* slot = get_component<wp::UiLayout>()) CoverSlot(*entry, *slot);
    entry->transform().set_local_scale(glm::vec3(1));
    entry->transform().set_local_position(glm::vec3(0));
    ++_itemCount;
}
