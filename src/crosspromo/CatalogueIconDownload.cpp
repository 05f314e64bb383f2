#include "crosspromo/CatalogueIconDownload.h"

#include <any>
#include <cstdint>
#include <span>
#include <utility>

#include "crosspromo/CatalogueReader.h"
#include "crosspromo/CatalogueRequest.h"
#include "crosspromo/CatalogueSprites.h"
#include "platform/store/debug_log.h"

namespace {

// A member function: clang 14 cannot emit a free coroutine function under the fuzzing
// build's flags.
struct IconDownload {
    wp::Routine Run(CatalogueFiles files, int index, std::string url, bool store) const;
};

wp::Routine IconDownload::Run(CatalogueFiles files, int index, std::string url, bool store) const {
    wp::log(url);
    const std::any got = co_await CatalogueGet(url, kMaxIconBytes);
    const auto& response = std::any_cast<const wp::HttpResponse&>(got);
    if (!response.error.empty()) {
        wp::log_error("MoreAppsPage: WWW error: " + response.error);
        co_yield DownloadedIcon{};
        co_return;
    }
    // A file that does not decode would be an entry without a picture on every later pass.
    DownloadedIcon icon{IconPicture(response.body), false};
    if (icon.picture == nullptr) {
        wp::log_error("MoreAppsPage: WWW error: the icon is not a picture it reads");
        co_yield DownloadedIcon{};
        co_return;
    }
    if (store) icon.stored = WriteCachedIcon(files, index, response.bytes());
    co_yield icon;
}

}  // namespace

wp::Routine DownloadCatalogueIcon(CatalogueFiles files, int index, std::string url, bool store) {
    static const IconDownload download;
    return download.Run(files, index, std::move(url), store);
}
