#include "crosspromo/MoreAppsHandler.h"

#include <any>
#include <utility>

#include "crosspromo/CatalogueIconDownload.h"
#include "crosspromo/CatalogueReader.h"
#include "crosspromo/CatalogueRequest.h"
#include "crosspromo/CatalogueSprites.h"
#include "crosspromo/CoroutineWithData.h"
#include "crosspromo/ItemLoader.h"
#include "crosspromo/MoreAppsScrollController.h"
#include "crosspromo/StoreLink.h"
#include "crosspromo/Utils.h"
#include "platform/engine/engine.h"
#include "platform/engine/static_ref.h"
#include "platform/store/atomic_file.h"
#include "platform/store/debug_log.h"
#include "platform/system/url_opener.h"

bool MoreAppsHandler::_updatesChecked = false;

namespace {
const bool kRegistered = [] {
    wp::on_reset_statics([] { MoreAppsHandler::_updatesChecked = false; });
    return true;
}();
}  // namespace

void MoreAppsHandler::start() {
    wp::set_active_if_present(_moreAppsBtn, false);
    loadStaticItems();
    if (Utils::ConfigFileExists()) {
        loadConfig();
        start_routine(updateUI(false));
    } else {
        checkForUpdates();
    }
    if (logOn) wp::log("MoreAppsPage: data path: " + Utils::GetSettingsFilePath());
}

void MoreAppsHandler::loadStaticItems() {
    auto* loader = get_component<ItemLoader>();
    if (loader == nullptr) return;
    auto* list = get_component<MoreAppsScrollController>();
    if (list != nullptr) {
        for (const ItemLoader::ItemElement& element : loader->AndroidApps)
            list->AddItem({element.AppIcon, element.AppName, {}, getBtnAction(element.AppId)});
        if (list->ItemCount() >= 1) wp::set_active_if_present(_moreAppsBtn, true);
    }
    const wp::Handle<ItemLoader> done(loader);
    invoke("DestroyItemLoader", 0.1, [done] {
        if (ItemLoader* l = done.get()) wp::Engine::current().destroy(l);
    });
}

void MoreAppsHandler::loadConfig() {
    _currentDesc.reset();
    if (const std::optional<std::string> text = ReadCachedDescriptor(Utils::Files))
        _currentDesc = parseResponse(*text);
    else
        wp::log_error("MoreAppsPage: Json parse error");
}

void MoreAppsHandler::checkForUpdates() {
    _updatesChecked = true;
    start_routine(DownloadJsonDescriptor());
}

wp::Routine MoreAppsHandler::DownloadJsonDescriptor() {
    std::any got = co_await CatalogueGet(configFileUrl, kMaxCatalogueBytes);
    const auto& response = std::any_cast<const wp::HttpResponse&>(got);
    if (!response.error.empty()) {
        wp::log_error("MoreAppsPage: WWW error: " + response.error);
        co_return;
    }
    if (logOn) wp::log("MoreAppsPage: Descriptor downloaded");
    co_await updateMoreAppsPage(response.body);
}

std::optional<MoreAppsDescriptor> MoreAppsHandler::parseResponse(std::string_view json) const {
    return ReadCatalogue(json, "MoreAppsPage: Json parse error");
}

wp::Routine MoreAppsHandler::updateMoreAppsPage(std::string responseJson) {
    std::optional<MoreAppsDescriptor> response = parseResponse(responseJson);
    if (!response) {
        wp::log_error("MoreAppsPage: Error parsing downloaded descriptor file");
        co_return;
    }
    bool forceReplace = false;
    if (Utils::ConfigFileExists()) {
        // A cache that did not read counts as version 0 with no entries.
        const MoreAppsDescriptor old = _currentDesc.value_or(MoreAppsDescriptor{});
        wp::log("NewN  " + std::to_string(response->Version));
        wp::log("OldN " + std::to_string(old.Version));
        if (response->Version <= old.Version) {
            if (logOn) wp::log("MoreAppsPage: Downloaded version is not new.");
            co_return;
        }
        // Icons of entries that no longer exist; smaller indices are reused as they are.
        for (int i = response->AppsCount; i < old.AppsCount; ++i) DeleteCachedIcon(Utils::Files, i);
        forceReplace = true;
    } else {
        if (logOn) wp::log("MoreAppsPage: First time file load");
    }
    if (!WriteCachedDescriptor(Utils::Files, responseJson)) co_return;
    _currentDesc = std::move(response);
    co_await updateUI(forceReplace);
}

wp::Routine MoreAppsHandler::updateUI(bool forceReplace) {
    if (!_currentDesc) {
        wp::log_error("MoreAppsPage: desciptor is NULL");
        co_return;
    }
    auto* list = get_component<MoreAppsScrollController>();
    bool listEmpty = false;
    // A copy: a second pass may replace the descriptor while this one waits for an icon.
    const MoreAppsDescriptor desc = *_currentDesc;
    for (int i = 0; i < desc.AppsCount; ++i) {
        if (!wp::file_exists(Utils::GetImagePath(i))) {
            CoroutineWithData cd;
            co_await cd.Run(downloadImage(i));
            const bool* ok = std::any_cast<bool>(&cd.result);
            if (ok == nullptr || !*ok) {
                wp::log_error("MoreAppsPage: Failded to load image");
                continue;
            }
        }
        if (list == nullptr) continue;
        if (!listEmpty) {
            list->ClearList();
            listEmpty = true;
        }
        const AppItem& item = desc.Items[static_cast<size_t>(i)];
        list->AddItem({Utils::GetSprite(i), item.AppTitle, item.Id, getBtnAction(item.Id)});
    }
    if (list != nullptr && list->ItemCount() >= 1) wp::set_active_if_present(_moreAppsBtn, true);
    if (!forceReplace && !_updatesChecked) checkForUpdates();
}

wp::Routine MoreAppsHandler::downloadImage(int index) {
    return DownloadCatalogueIcon(Utils::Files, index,
                                 _currentDesc->Items.at(static_cast<size_t>(index)).IconUrl);
}

std::function<void()> MoreAppsHandler::getBtnAction(const std::string& id) const {
    return StoreLinkAction(id);
}
