// Utils: the cache files of the scrolling more-apps panel, directly in the persistent data
// folder: the last accepted descriptor and one icon per entry, keyed by entry index.
#pragma once

#include <string_view>

#include "crosspromo/CatalogueFileUtils.h"

class Utils : public CatalogueFileUtils<Utils> {
public:
    static constexpr std::string_view MORE_APPS_FILENAME = "MoreAppsCorvell.json";
    static constexpr CatalogueFiles Files{MORE_APPS_FILENAME, "OldMoreAppIcon_"};
};
