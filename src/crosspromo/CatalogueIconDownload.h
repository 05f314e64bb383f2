// Downloading one catalogue icon into its cache file, as every more-apps list does it: the
// URL goes to the debug log, the GET is awaited, and only bytes that decode into a picture
// within the pixel cap are kept, under the list's own icon file name for that index.
//
//     CoroutineWithData cd;
//     co_await cd.Run(DownloadCatalogueIcon(files, i, item.IconUrl));
//     const auto& icon = std::any_cast<const DownloadedIcon&>(cd.result);
#pragma once

#include <memory>
#include <string>

#include "crosspromo/CatalogueFiles.h"
#include "platform/engine/routine.h"
#include "platform/graphics/sprite.h"

// What a download gave: the picture, if the bytes were one, and whether its icon file now
// holds them. A picture that could not be stored (a full disk) can still be shown.
struct DownloadedIcon {
    std::shared_ptr<wp::PixelTexture> picture;  // nullptr after a failed download
    bool stored = false;
};

// Yields a DownloadedIcon: no picture after a failed GET ("MoreAppsPage: WWW error:
// <error>") or bytes that are not a picture the decoder reads within its cap; a picture not
// stored after a failed write (one error line each), or when `store` is false (the list
// shows a descriptor it could not cache, whose icons must not stand in the cache for the
// entries of the one cached).
// [Limit: 0 <= index < kMaxCatalogueEntries]
wp::Routine DownloadCatalogueIcon(CatalogueFiles files, int index, std::string url,
                                  bool store = true);
