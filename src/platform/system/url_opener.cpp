/*
 * Checks a link, logs it, records it and then hands it to the installed handler, if there is one.
 * open_url() keeps that order, so a handler already finds its link at the end of opened_urls().
 * The record and the handler are shared by the whole process and last until they are replaced,
 * cleared or dropped by the statics reset.
 */
#include "platform/system/url_opener.h"

#include <string>

#include "platform/engine/static_ref.h"
#include "platform/store/debug_log.h"

namespace wp {
namespace {

std::vector<std::string> opened;
UrlHandler handler;

const bool kRegistered = [] {
    on_reset_statics([] {
        opened.clear();
        handler = nullptr;
    });
    return true;
}();

constexpr std::string_view kMarketDetails = "market://details?id=";

}  // namespace

bool is_openable_url(std::string_view url) {
    for (const char c : url)
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f) return false;
    for (const std::string_view scheme : {"market://", "https://", "http://"})
        if (url.size() > scheme.size() && url.substr(0, scheme.size()) == scheme) return true;
    return false;
}

bool open_url(std::string_view url) {
    if (!is_openable_url(url)) {
        // The link itself may be anything; its length is enough to find the caller.
        log_error("open url refused: not a market, https or http link (" +
                  std::to_string(url.size()) + " bytes)");
        return false;
    }
    // The handler gets this copy, not the element in `opened`, so its reference stays valid if it
    // opens another link or clears the record.
    std::string link(url);
    log("open url " + link);
    opened.push_back(link);
    if (handler) handler(link);
    return true;
}

const std::vector<std::string>& opened_urls() {
    return opened;
}
void clear_opened_urls() {
    opened.clear();
}
void set_url_handler(UrlHandler h) {
    handler = std::move(h);
}

std::string store_web_link(std::string_view url, std::string_view web_details_prefix) {
    if (url.substr(0, kMarketDetails.size()) != kMarketDetails) return std::string(url);
    return std::string(web_details_prefix) + std::string(url.substr(kMarketDetails.size()));
}

}  // namespace wp
