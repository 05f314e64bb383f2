// Downloading one catalogue icon into its cache file, as every more-apps list does it: the
// URL goes to the debug log, the GET is awaited, and only bytes that decode into a picture
// within the pixel cap are written, under the list's own icon file name for that index.
//
//     CoroutineWithData cd;
//     co_await cd.Run(DownloadCatalogueIcon(files, i, item.IconUrl));
//     const bool stored = std::any_cast<bool>(cd.result);
#pragma once

#include <string>

#include "crosspromo/CatalogueFiles.h"
#include "platform/engine/routine.h"

// Yields true once the icon file of `index` holds the downloaded picture; false after a
// failed GET ("MoreAppsPage: WWW error: <error>"), bytes that are not a picture the decoder
// reads within its cap, or a failed write (one error line each).
// [Limit: 0 <= index < kMaxCatalogueEntries]
wp::Routine DownloadCatalogueIcon(CatalogueFiles files, int index, std::string url);
