#include "crosspromo/MoreAppsScrollController.h"

#include <vector>

#include "core/DeploymentSettings.h"
#include "crosspromo/ItemView.h"
#include "platform/engine/engine.h"
#include "platform/store/debug_log.h"

void MoreAppsScrollController::AddItem(const ItemContainer& itemData) {
    // The app never lists itself; built-in entries carry no appID and always go in.
    if (itemData.appID == DeploymentSettings::AppPackageId) return;
    wp::log(itemData.appID);

    wp::GameObject* content = _fitter.get();
    wp::Engine& engine = wp::Engine::current();
    wp::GameObject* entry =
        engine.instantiate(_itemPrefab, glm::vec3(0), glm::quat(1, 0, 0, 0), content);
    if (auto* view = entry->get_component<ItemView>()) {
        if (itemData.btnAction) view->btn->add_listener(itemData.btnAction);
        view->appName->set_text(itemData.appName);
        view->icon->set_picture(itemData.sprite);
    }
    entry->set_parent(content);
    entry->transform().set_local_scale({1, 1, 1});
    wp::shift_layouts(*entry, {0, rowHeight * static_cast<float>(_itemCount)});
    _itemCount += 1;
    if (auto* view = scrollView.get())
        view->content_height = rowHeight * static_cast<float>(_itemCount);
}

void MoreAppsScrollController::ClearList() {
    _itemCount = 0;
    if (wp::GameObject* content = _fitter.get()) {
        // A copy: destruction changes the children list only at the end of the frame, but
        // a snapshot keeps the walk independent of that.
        const std::vector<std::shared_ptr<wp::GameObject>> children = content->children();
        for (const auto& child : children) wp::Engine::current().destroy(child.get());
    }
    if (auto* view = scrollView.get()) {
        view->content_height = 0;
        view->scroll_to_top();
    }
}
