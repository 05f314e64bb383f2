// Reading a more-apps catalogue descriptor: the one reader of the scrolling panel and of the
// two single-slot placements.
//
// A descriptor comes from the network (or from a cache file that came from it), so it is
// outside input. The reader keeps only what can do no harm:
//   - text larger than kMaxCatalogueBytes, text that is not JSON, or JSON nested deeper than
//     kMaxCatalogueDepth is refused;
//   - wrong types are refused: the top level must be an object, "AppsList-Android" an array
//     of objects, each with "AppTitle", "IconUrl" and "Id" strings, and "Version", when
//     present, a number (read as an integer, clamped to int, 0 when missing);
//   - only the first kMaxCatalogueEntries elements of the list are read; one line says how
//     many were dropped unread;
//   - an entry whose "Id" is not a package name (IsPackageName) or whose "IconUrl" is not
//     http(s) (wp::is_fetchable_url) is left out, with one line naming its index only.
// A refused descriptor writes `parseErrorLine` as an error line and gives no descriptor,
// so the caller changes nothing it has cached.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "crosspromo/MoreAppsDescriptor.h"

inline constexpr std::size_t kMaxCatalogueBytes =
    std::size_t{256} * 1024;  // descriptor text [Units: bytes]
inline constexpr std::size_t kMaxIconBytes =
    std::size_t{2} * 1024 * 1024;  // one icon file [Units: bytes]
inline constexpr int kMaxCatalogueEntries = 50;
inline constexpr int kMaxCatalogueDepth = 16;  // nesting of arrays and objects
inline constexpr std::size_t kMaxPackageIdLength = 150;  // [Units: bytes]

// Whether `id` is a package name: 1 to kMaxPackageIdLength bytes, two or more segments
// joined by single dots, each segment a letter followed by letters, digits or '_'. Only
// such an id becomes a store link ("market://details?id=" + id) or reaches the log.
bool IsPackageName(std::string_view id);

std::optional<MoreAppsDescriptor> ReadCatalogue(std::string_view json,
                                                std::string_view parseErrorLine);
