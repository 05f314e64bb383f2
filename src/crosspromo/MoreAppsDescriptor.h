// A catalogue descriptor as read: its version and its entries in display order.
#pragma once

#include <vector>

#include "crosspromo/AppItem.h"

struct MoreAppsDescriptor {
    int Version = 0;  // a download replaces the cache only when its version is greater
    int AppsCount = 0;  // Items.size()
    std::vector<AppItem> Items;
};
