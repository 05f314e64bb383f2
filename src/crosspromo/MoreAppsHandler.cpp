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
    DropIconsOfAnOlderCache(Utils::Files);
    loadStaticItems();
    if (Utils::ConfigFileExists()) {
        loadConfig();
        if (_currentDesc) {
            start_routine(updateUI(false));
        } else {
            // A damaged cache would stop the catalogue in every later run: fetch it anew.
            SetAsideCachedDescriptor(Utils::Files);
            checkForUpdates();
        }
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
    if (_currentDesc) {
        wp::log("NewN  " + std::to_string(response->Version));
        wp::log("OldN " + std::to_string(_currentDesc->Version));
        if (response->Version <= _currentDesc->Version) {
            if (logOn) wp::log("MoreAppsPage: Downloaded version is not new.");
            co_return;
        }
        // Icons go with their entries: an index whose entry changed, or is gone, loses its
        // icon and the new entry there gets its own.
        ForgetIconsOfChangedEntries(Utils::Files, &*_currentDesc, *response);
        forceReplace = true;
    } else {
        if (logOn) wp::log("MoreAppsPage: First time file load");
        // Icon files without a descriptor that reads belong to no known entry.
        ForgetIconsOfChangedEntries(Utils::Files, nullptr, *response);
    }
    // A descriptor that cannot be cached (a full disk) is shown all the same; its new
    // icons then stay out of the cache, which still holds the older descriptor.
    cacheIcons_ = WriteCachedDescriptor(Utils::Files, responseJson);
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
        std::shared_ptr<const wp::Sprite> sprite;
        if (wp::file_exists(Utils::GetImagePath(i))) {
            sprite = Utils::GetSprite(i);
        } else {
            CoroutineWithData cd;
            co_await cd.Run(downloadImage(i));
            const auto* icon = std::any_cast<DownloadedIcon>(&cd.result);
            if (icon == nullptr || icon->picture == nullptr) {
                wp::log_error("MoreAppsPage: Failded to load image");
                continue;
            }
            sprite = icon->stored ? Utils::GetSprite(i) : SpriteFromTex2d(icon->picture);
        }
        if (list == nullptr) continue;
        if (!listEmpty) {
            list->ClearList();
            listEmpty = true;
        }
        const AppItem& item = desc.Items[static_cast<size_t>(i)];
        list->AddItem({sprite, item.AppTitle, item.Id, getBtnAction(item.Id)});
    }
    // A catalogue that leaves no entry (the app's own was its only one) hides the button
    // rather than letting it open an empty panel.
    if (list != nullptr) wp::set_active_if_present(_moreAppsBtn, list->ItemCount() >= 1);
    if (!forceReplace && !_updatesChecked) checkForUpdates();
}

wp::Routine MoreAppsHandler::downloadImage(int index) {
    return DownloadCatalogueIcon(Utils::Files, index,
                                 _currentDesc->Items.at(static_cast<size_t>(index)).IconUrl,
                                 cacheIcons_);
}

std::function<void()> MoreAppsHandler::getBtnAction(const std::string& id) const {
    return StoreLinkAction(id);
}
