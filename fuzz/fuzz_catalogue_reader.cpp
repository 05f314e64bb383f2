// A catalogue descriptor is outside input: any bytes must give a descriptor or none, never a
// crash, and a descriptor holds only what the more-apps lists may use: at most the bounded
// number of entries, each with a package-name Id and an http(s) icon URL.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "crosspromo/CatalogueReader.h"
#include "platform/net/http_client.h"
#include "platform/store/debug_log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const wp::LogCapture quiet;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto desc = ReadCatalogue(text, "MoreAppsPage: Json parse error");
    if (!desc) return 0;
    if (desc->AppsCount != static_cast<int>(desc->Items.size()) ||
        desc->AppsCount > kMaxCatalogueEntries)
        __builtin_trap();
    for (const AppItem& item : desc->Items)
        if (!IsPackageName(item.Id) || item.appID != item.Id || !wp::is_fetchable_url(item.IconUrl))
            __builtin_trap();
    return 0;
}
