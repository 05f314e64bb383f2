/*
 * Builds the link once; the returned action owns that string.
 */
#include "crosspromo/StoreLink.h"

#include <utility>

#include "platform/system/url_opener.h"

std::function<void()> StoreLinkAction(std::string id) {
    return [link = "market://details?id=" + std::move(id)] { wp::open_url(link); };
}
