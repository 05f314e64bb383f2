// MoreAppsHandler: fills the more-apps panel. It shows the built-in entries first, then the
// cached catalogue, and downloads the descriptor (with the icons it lacks) at most once per
// app run; a descriptor with a greater version replaces the cache and the list, and every
// entry that changed at an index gets its own icon. A cached descriptor that does not read
// is set aside and fetched again. Its opening button stays hidden while the list is empty.
//
// All work runs on the main thread as timed routines around off-thread requests. Outside
// input passes ReadCatalogue's checks first (see CatalogueReader.h), and only package-name
// Ids become links ("market://details?id=" + Id) through wp::open_url.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "crosspromo/MoreAppsDescriptor.h"
#include "platform/engine/component.h"
#include "platform/engine/handle.h"

class MoreAppsHandler : public wp::Component {
public:
    bool logOn = false;  // writes the step lines marked for it
    wp::Handle<wp::GameObject> _moreAppsBtn;  // opens the panel
    std::string configFileUrl;  // the descriptor's address (CatalogueUrl() in the scene)
    std::optional<MoreAppsDescriptor> _currentDesc;  // shown now; empty until loaded
    // A download was started in this app run: shared by every handler, kept across scenes.
    static bool _updatesChecked;

    void start() override;

private:
    void loadStaticItems();
    void loadConfig();
    void checkForUpdates();
    wp::Routine DownloadJsonDescriptor();
    wp::Routine updateMoreAppsPage(std::string responseJson);
    wp::Routine updateUI(bool forceReplace);
    wp::Routine downloadImage(int index);  // yields a DownloadedIcon
    std::function<void()> getBtnAction(const std::string& id) const;
    std::optional<MoreAppsDescriptor> parseResponse(std::string_view json) const;

    // The descriptor shown is the one in the cache, so icons downloaded for it may be
    // cached too (false after its cache write failed).
    bool cacheIcons_ = true;
};
