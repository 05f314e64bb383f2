/*
 * Turns descriptor text into a MoreAppsDescriptor or refuses it. The cheap checks come first: the
 * size, then a character scan of the nesting, and only then the JSON parse. After that a wrong
 * shape or type refuses the whole text, while an entry with an unusable Id or address is skipped
 * and the rest are still read. Kept entries close up, so an index in the result, which also
 * numbers the icon file, can be lower than the entry's place in the JSON list.
 */
#include "crosspromo/CatalogueReader.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "platform/net/http_client.h"
#include "platform/store/debug_log.h"

namespace {

// Plain ASCII ranges: unlike std::isalpha, the answer does not depend on the locale, and no byte
// of a multi-byte UTF-8 character passes.
bool IsLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Deeper nesting than any descriptor needs is refused before the JSON reader sees it.
bool NestingWithin(std::string_view text, int limit) {
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    for (const char c : text) {
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // With a limit of 2, [[1]] passes and [[[1]]] is refused at its third bracket.
            if (++depth > limit) return false;
        } else if (c == ']' || c == '}') {
            // Unbalanced text can take the depth below zero; that is left to the parser, which
            // refuses it.
            --depth;
        }
    }
    return true;
}

// Goes through double because the number may be a fraction or lie beyond int: 2.9 gives 2, and
// 3000000000 gives the int maximum. Casting an out-of-range double to int is undefined, so the
// limits are tested before the cast.
int VersionOf(const nlohmann::json& number) {
    const double v = number.get<double>();
    if (!std::isfinite(v)) return 0;
    if (v >= static_cast<double>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (v <= static_cast<double>(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}

// The string member `key`, or nullptr when it is missing or of another type.
const std::string* StringMember(const nlohmann::json& node, const char* key) {
    const auto it = node.find(key);
    if (it == node.end() || !it->is_string()) return nullptr;
    // Points into `node`, so it is valid only while the parsed document lives.
    return it->get_ptr<const std::string*>();
}

}  // namespace

bool IsPackageName(std::string_view id) {
    if (id.empty() || id.size() > kMaxPackageIdLength) return false;
    int segments = 0;
    bool segmentStart = true;
    for (const char c : id) {
        // A dot demands a new segment, whose first character must be a letter: "a..b" fails at its
        // second dot and "a.1b" at the digit.
        if (segmentStart) {
            if (!IsLetter(c)) return false;
            segmentStart = false;
            ++segments;
        } else if (c == '.') {
            segmentStart = true;
        } else if (!IsLetter(c) && !IsDigit(c) && c != '_') {
            return false;
        }
    }
    // A segment start still pending means the id ended in a dot, so "com.app." is refused; "app"
    // fails for having one segment.
    return !segmentStart && segments >= 2;
}

std::optional<MoreAppsDescriptor> ReadCatalogue(std::string_view json,
                                                std::string_view parseErrorLine) {
    const auto refuse = [&]() -> std::optional<MoreAppsDescriptor> {
        wp::log_error(parseErrorLine);
        return std::nullopt;
    };
    if (json.size() > kMaxCatalogueBytes || !NestingWithin(json, kMaxCatalogueDepth))
        return refuse();
    // The false turns parse exceptions off: bad text gives a discarded value, tested next.
    const nlohmann::json doc = nlohmann::json::parse(json, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) return refuse();

    MoreAppsDescriptor desc;
    if (const auto version = doc.find("Version"); version != doc.end()) {
        if (!version->is_number()) return refuse();
        desc.Version = VersionOf(*version);
    }
    const auto list = doc.find("AppsList-Android");
    if (list == doc.end() || !list->is_array()) return refuse();

    // Entries past the bound are not read at all, so a long list costs no more than the cap.
    const std::size_t count = list->size();
    const std::size_t read = std::min<std::size_t>(count, kMaxCatalogueEntries);
    for (std::size_t i = 0; i < read; ++i) {
        const nlohmann::json& node = (*list)[i];
        if (!node.is_object()) return refuse();
        const std::string* title = StringMember(node, "AppTitle");
        const std::string* icon = StringMember(node, "IconUrl");
        const std::string* id = StringMember(node, "Id");
        if (title == nullptr || icon == nullptr || id == nullptr) return refuse();
        // The lines name the entry by its place only: what it holds comes from outside.
        if (!IsPackageName(*id)) {
            wp::log_error("MoreAppsPage: entry " + std::to_string(i) +
                          " left out: its Id is not a package name");
            continue;
        }
        if (!wp::is_fetchable_url(*icon)) {
            wp::log_error("MoreAppsPage: entry " + std::to_string(i) +
                          " left out: its IconUrl is not http(s)");
            continue;
        }
        desc.Items.push_back(AppItem{*title, *icon, *id, *id});
    }
    // Counts what was kept, not what was listed: 60 elements with 2 left out among the first 50
    // give 48 here, and 10 are reported as dropped.
    desc.AppsCount = static_cast<int>(desc.Items.size());
    if (count > read)
        wp::log_error("MoreAppsPage: " + std::to_string(count - read) +
                      " catalogue entries dropped past the first " +
                      std::to_string(kMaxCatalogueEntries));
    return desc;
}
