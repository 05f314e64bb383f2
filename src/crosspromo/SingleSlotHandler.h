// SingleSlotHandler: the catalogue side of a single-slot cross-promotion placement, shared
// by MoreAppsHandlerNativeAds and MoreAppsHandlerRectangle, which give it their own cache
// file names, parse-error line, built-in entries and icon sprites.
//
// When first run it shows the built-in entries in the list on its own object, reads the
// cached descriptor and notes which entries' icons are already on the device
// (CPDownloadedCopy), and, with a network, downloads the descriptor. Every download
// replaces the cache whatever its version, and fetches a random subset of the missing
// icons. The rotation then asks it, every few seconds, for one entry whose icon is cached.
//
// CPDownloadedCopy keeps the indices it found; after a smaller descriptor replaces the
// cache, indices at or past its entry count are skipped by every refresh (never read).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "crosspromo/CatalogueFiles.h"
#include "crosspromo/ItemLoader.h"
#include "crosspromo/MoreAppsDescriptor.h"
#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/engine/routine.h"
#include "platform/graphics/sprite.h"

class SingleSlotList;

class SingleSlotHandler : public wp::Component {
public:
    bool logOn = false;  // the step lines marked so below
    std::string configFileUrl;  // the descriptor's URL (a setting)
    std::optional<MoreAppsDescriptor> _currentDesc;  // empty until a descriptor is read
    // Indices of entries whose icon file is known to be on the device, in the order found.
    std::vector<int> CPDownloadedCopy;

    void start() override;
    // Whether this placement's own cached descriptor exists.
    bool IsConfigFileExist() const;

protected:
    struct Variant {
        CatalogueFiles files;
        std::string_view parseErrorLine;
    };
    explicit SingleSlotHandler(Variant variant) : variant_(variant) {}

    // One slot refresh: adds to `list` an entry picked at random among the cached icons,
    // then, with a network, fetches one more missing icon drawn at random.
    wp::Routine Refresh(wp::Handle<SingleSlotList> list);

    // The built-in entries of the loader on this object, and the loader to destroy after
    // reading them; nullptr without one.
    struct BuiltIns {
        wp::Component* loader = nullptr;
        const std::vector<ItemLoader::ItemElement>* entries = nullptr;
    };
    virtual BuiltIns BuiltInEntries() const = 0;
    // The sprite of entry `index`'s cached icon (the variant's GetSprite).
    virtual std::shared_ptr<const wp::Sprite> IconSprite(int index) const = 0;

private:
    void loadStaticItems();
    wp::Routine DownloadJsonDescriptor();
    wp::Routine updateMoreAppsPage(std::string responseJson);
    // Downloads the icon of `index` when its file is missing, and notes it once stored.
    wp::Routine FetchMissingIcon(int index);

    Variant variant_;
};
