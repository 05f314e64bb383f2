// Opening a link: the one way game code hands a URL to the system (store pages, the
// developer page, the privacy policy, cross-promotion entries).
//
// Only market://, https:// and http:// links go on; anything else, and any link with
// spaces or control characters, is refused with one error line. Every accepted link is
// logged ("open url <link>") and recorded. Headless runs and tests stop there; the window
// installs a handler that passes the link to the system's opener.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace wp {

// Returns true when the link was accepted.
bool open_url(std::string_view url);

// Every link accepted since the last clear, oldest first.
const std::vector<std::string>& opened_urls();
void clear_opened_urls();

// Where accepted links go after they are recorded; empty (the default) keeps them here.
using UrlHandler = std::function<void(const std::string& url)>;
void set_url_handler(UrlHandler handler);

// True for the schemes a link may have (market, https, http) and no spaces or controls.
bool is_openable_url(std::string_view url);

// "market://details?id=X" as the web page of X on the store, for systems without a store
// app; any other link unchanged.
std::string store_web_link(std::string_view url, std::string_view web_details_prefix);

}  // namespace wp
