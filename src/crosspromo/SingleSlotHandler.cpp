/*
 * Keeps the cached descriptor file, _currentDesc and CPDownloadedCopy in step. At start the last
 * two are filled from disk; a download then passes from DownloadJsonDescriptor to
 * updateMoreAppsPage, which drops outdated icons, rewrites the file and swaps the descriptor.
 * Refresh reads this state to add one entry to a list. Both routes end in FetchMissingIcon, which
 * notes an index once its icon is stored. These routines can interleave at a co_await, so indices
 * are checked against the current descriptor when used.
 */
#include "crosspromo/SingleSlotHandler.h"

#include <algorithm>
#include <any>
#include <utility>

#include "crosspromo/CatalogueIconDownload.h"
#include "crosspromo/CatalogueReader.h"
#include "crosspromo/CatalogueRequest.h"
#include "crosspromo/CoroutineWithData.h"
#include "crosspromo/SingleSlotList.h"
#include "crosspromo/StoreLink.h"
#include "platform/engine/engine.h"
#include "platform/engine/random.h"
#include "platform/store/atomic_file.h"
#include "platform/store/debug_log.h"
#include "platform/system/network_reachability.h"

namespace {

bool NetworkReachable() {
    return wp::network_reachability() != wp::NetworkReachability::NotReachable;
}

}  // namespace

void SingleSlotHandler::start() {
    // Has to come before the scan below, which notes every icon file it finds: one dropped later
    // would stay listed.
    DropIconsOfAnOlderCache(variant_.files);
    loadStaticItems();
    if (IsConfigFileExist()) {
        // A cache that does not read leaves _currentDesc empty and no index noted, so Refresh ends
        // at once until a download succeeds.
        if (const std::optional<std::string> text = ReadCachedDescriptor(variant_.files))
            _currentDesc = ReadCatalogue(*text, variant_.parseErrorLine);
        if (_currentDesc)
            for (int i = 0; i < _currentDesc->AppsCount; ++i)
                if (wp::file_exists(IconPath(variant_.files, i))) CPDownloadedCopy.push_back(i);
    }
    if (NetworkReachable()) start_routine(DownloadJsonDescriptor());
    if (logOn) wp::log("MoreAppsPage: data path: " + DescriptorPath(variant_.files));
}

bool SingleSlotHandler::IsConfigFileExist() const {
    return wp::file_exists(DescriptorPath(variant_.files));
}

void SingleSlotHandler::loadStaticItems() {
    const BuiltIns builtIns = BuiltInEntries();
    if (builtIns.loader == nullptr) return;
    // Without a list nothing is shown, but the loader is still destroyed below. The empty third
    // field is the appID.
    if (auto* list = get_component<SingleSlotList>())
        for (const ItemLoader::ItemElement& e : *builtIns.entries)
            list->AddItem({e.AppIcon, e.AppName, "", StoreLinkAction(e.AppId)});
    // The loader is held by handle and tested when the timer fires, since it may be gone by then.
    invoke("DestroyItemLoader", 0.1, [loader = wp::Handle<wp::Component>(builtIns.loader)] {
        if (loader) wp::Engine::current().destroy(loader.get());
    });
}

wp::Routine SingleSlotHandler::DownloadJsonDescriptor() {
    wp::log("URL =    " + configFileUrl);
    const std::any got = co_await CatalogueGet(configFileUrl, kMaxCatalogueBytes);
    // This refers into `got`, which must therefore outlive it; the body is copied into the next
    // routine's by-value parameter.
    const auto& response = std::any_cast<const wp::HttpResponse&>(got);
    if (!response.error.empty()) {
        wp::log_error("MoreAppsPageRectangle: WWW error: " + response.error);
        co_return;
    }
    if (logOn) wp::log("MoreAppsPageRectangle: Descriptor downloaded");
    if (response.body.empty()) {
        wp::log_error("WWW is Null");
        co_return;
    }
    wp::log("Updating More Apps Page");
    co_await updateMoreAppsPage(response.body);
}

wp::Routine SingleSlotHandler::updateMoreAppsPage(std::string responseJson) {
    std::optional<MoreAppsDescriptor> response =
        ReadCatalogue(responseJson, variant_.parseErrorLine);
    if (!response) {
        wp::log_error("MoreAppsPage: Error parsing downloaded descriptor file");
        co_return;
    }
    // Icons go with their entries: an index whose entry changed loses its icon (and its
    // place among the cached ones) before the new descriptor stands in the cache.
    const std::vector<int> forgotten = ForgetIconsOfChangedEntries(
        variant_.files, _currentDesc ? &*_currentDesc : nullptr, *response);
    std::erase_if(CPDownloadedCopy, [&forgotten](int i) {
        return std::find(forgotten.begin(), forgotten.end(), i) != forgotten.end();
    });
    // Always replaced, whatever the version: the slots follow the newest download.
    WriteCachedDescriptor(variant_.files, responseJson);
    _currentDesc = std::move(response);
    const int count = _currentDesc->AppsCount;
    // Draws may repeat, so one pass need not fetch everything: with count 3 and draws 2, 0, 2, the
    // last finds its file present and icon 1 is left for a later Refresh.
    for (int draw = 0; draw < count; ++draw)
        co_await FetchMissingIcon(wp::Random::current().range(0, count));
}

wp::Routine SingleSlotHandler::Refresh(wp::Handle<SingleSlotList> list) {
    // The routine runs on the rotation component: keep this handler while it does, even
    // if a newer one takes Instance and this one's scene closes meanwhile.
    const std::shared_ptr<wp::Component> self = shared_from_this();
    if (!_currentDesc) co_return;
    const MoreAppsDescriptor& desc = *_currentDesc;
    std::vector<int> shown;
    // Example: CPDownloadedCopy {4, 0, 2} with AppsCount 3 gives shown {0, 2}. The random number
    // is a position in shown, so position 1 picks entry 2.
    for (int i : CPDownloadedCopy)
        if (i < desc.AppsCount) shown.push_back(i);
    if (!shown.empty() && list) {
        const int pick = shown[static_cast<size_t>(
            wp::Random::current().range(0, static_cast<int>(shown.size())))];
        const AppItem& item = desc.Items[static_cast<size_t>(pick)];
        list->AddItem({IconSprite(pick), item.AppTitle, item.Id, StoreLinkAction(item.Id)});
    }
    // The entry is already in the list, so a slow download does not delay it. `desc` must not be
    // used after this wait, during which a page update can replace the descriptor.
    if (NetworkReachable() && desc.AppsCount > 0)
        co_await FetchMissingIcon(wp::Random::current().range(0, desc.AppsCount));
}

wp::Routine SingleSlotHandler::FetchMissingIcon(int index) {
    // The index may have been drawn for a larger descriptor than the present one. Only the upper
    // bound is tested; callers draw from 0 up.
    if (!_currentDesc || index >= _currentDesc->AppsCount) co_return;
    if (wp::file_exists(IconPath(variant_.files, index))) co_return;
    wp::log("Downloading");
    CoroutineWithData cd;
    co_await cd.Run(DownloadCatalogueIcon(variant_.files, index,
                                          _currentDesc->Items[static_cast<size_t>(index)].IconUrl));
    // The pointer form of any_cast yields null instead of throwing when there is no
    // DownloadedIcon. An icon that was not stored stays unnoted, and a later draw can try it
    // again.
    const auto* icon = std::any_cast<DownloadedIcon>(&cd.result);
    if (icon == nullptr || !icon->stored) co_return;
    wp::log("Download Success");
    // Two downloads of one index may overlap (the page update and a refresh); one note.
    if (std::find(CPDownloadedCopy.begin(), CPDownloadedCopy.end(), index) ==
        CPDownloadedCopy.end())
        CPDownloadedCopy.push_back(index);
}
