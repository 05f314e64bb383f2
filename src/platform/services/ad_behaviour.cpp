/*
 * Reads a JSON file of ad behaviour settings for two networks, "mediation" and "direct", and
 * checks each key and value strictly. load_ad_behaviour() picks the path, read_ad_behaviour_file()
 * fetches the bytes and parse_ad_behaviour() turns them into settings. The nested readers throw
 * Refused at the first problem, and the parser catches it and returns it as an error text. A
 * refused file is dropped whole: the caller gets the defaults and one log line. A path given
 * through set_ads_file() counts from the next load.
 */
#include "platform/services/ad_behaviour.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <iterator>
#include <system_error>
#include <utility>

#include <nlohmann/json.hpp>

#include "platform/store/atomic_file.h"
#include "platform/store/debug_log.h"
#include "platform/store/persistent_data.h"
#include "platform/store/regular_file.h"

namespace wp {

namespace {

using Json = nlohmann::json;

// Empty means that no file was given, and the one in the data folder is tried instead.
std::string g_ads_file;

// Thrown inside the reader only; turned into the one error line.
struct Refused {
    // Must not be empty: load_ad_behaviour() recognises a refusal by a non-empty error text.
    std::string reason;
};

[[noreturn]] void refuse(std::string reason) {
    throw Refused{std::move(reason)};
}

// Returns its own argument, so callers can loop over items() directly. The value has to outlive
// that loop, because items() refers to it without copying.
const Json& object_at(const Json& value, const std::string& where) {
    if (!value.is_object()) refuse(where + " is not an object");
    return value;
}

double number_in(const Json& value, const std::string& where, double min, double max) {
    // JSON booleans are not numbers here, whatever a parser may convert.
    if (!value.is_number()) refuse(where + " is not a number");
    const double v = value.get<double>();
    // Both bounds are allowed. The negated test also refuses NaN, which fails any comparison.
    if (!(v >= min && v <= max)) {
        // The fixed words take 24 characters and %g at most 13 for each bound, so 64 is enough. A
        // fill_rate of 1.5 reports "is out of bounds (0 to 1)".
        char bounds[64];
        std::snprintf(bounds, sizeof bounds, " is out of bounds (%g to %g)", min, max);
        refuse(where + bounds);
    }
    return v;
}

// Lengths count bytes, not characters. The lambda's char turns into unsigned char on the call to
// `allowed`, which std::isalnum needs because negative values are undefined for it.
std::string text_matching(const Json& value, const std::string& where, size_t min_length,
                          size_t max_length, bool (*allowed)(unsigned char)) {
    if (!value.is_string()) refuse(where + " is not a text");
    std::string s = value.get<std::string>();
    if (s.size() < min_length || s.size() > max_length ||
        !std::all_of(s.begin(), s.end(), [allowed](char c) { return allowed(c); }))
        refuse(where + " is not a valid code");
    return s;
}

// "direct.rewarded.fill_rate": where a value sits, for the error line.
std::string key_path(const std::string& where, const std::string& key) {
    std::string path = where;
    path += '.';
    path += key;
    return path;
}

bool code_char(unsigned char c) {
    return std::isalnum(c) != 0 || c == '_';
}
bool upper_char(unsigned char c) {
    return c >= 'A' && c <= 'Z';
}

// Assigns just the fields that the file names; the others keep what `out` already held. A refusal
// can leave `out` half filled, which is harmless because parse_ad_behaviour() then discards the
// whole object.
void read_format(const Json& value, const std::string& where, AdFormatBehaviour& out) {
    for (const auto& [key, field] : object_at(value, where).items()) {
        const std::string at = key_path(where, key);
        if (key == "fill_rate")
            out.fill_rate = number_in(field, at, 0.0, 1.0);
        else if (key == "load_latency")
            out.load_latency = number_in(field, at, 0.0, kMaxAdSeconds);
        else if (key == "error_code")
            out.error_code = text_matching(field, at, 1, 64, code_char);
        else if (key == "revenue")
            out.revenue = number_in(field, at, 0.0, kMaxAdRevenue);
        else if (key == "show_seconds")
            out.show_seconds = number_in(field, at, 0.0, kMaxAdSeconds);
        else
            refuse("unknown key " + at);
    }
}

void read_network(const Json& value, const std::string& where, AdNetworkBehaviour& out) {
    for (const auto& [key, field] : object_at(value, where).items()) {
        const std::string at = key_path(where, key);
        if (key == "country_code") {
            out.country_code = text_matching(field, at, 2, 2, upper_char);
            continue;
        }
        if (key == "init_latency") {
            out.init_latency = number_in(field, at, 0.0, kMaxAdSeconds);
            continue;
        }
        bool known = false;
        // Format keys are matched against ad_format_name(), so the names are not repeated here.
        // This relies on the AdFormat values running from 0 to kAdFormatCount - 1, as does the
        // indexing in default_formats().
        for (size_t i = 0; i < kAdFormatCount; ++i) {
            const auto format = static_cast<AdFormat>(i);
            if (key == ad_format_name(format)) {
                read_format(field, at, out.format(format));
                known = true;
            }
        }
        if (!known) refuse("unknown key " + at);
    }
}

}  // namespace

// Starts from AdFormatBehaviour's own initial values and changes just revenue and show_seconds. A
// format added to the enum without a set() line here keeps those initial values.
std::array<AdFormatBehaviour, kAdFormatCount> AdNetworkBehaviour::default_formats() {
    std::array<AdFormatBehaviour, kAdFormatCount> f{};
    auto set = [&f](AdFormat format, double revenue, double show_seconds) {
        f[static_cast<size_t>(format)].revenue = revenue;
        f[static_cast<size_t>(format)].show_seconds = show_seconds;
    };
    set(AdFormat::Interstitial, 0.004, 5.0);
    set(AdFormat::Rewarded, 0.01, 10.0);
    set(AdFormat::AppOpen, 0.003, 5.0);
    set(AdFormat::TopBanner, 0.0005, 0.0);
    set(AdFormat::MediumRectangle, 0.001, 0.0);
    set(AdFormat::AdaptiveBanner, 0.0005, 0.0);
    return f;
}

AdBehaviourResult parse_ad_behaviour(std::string_view text) {
    AdBehaviourResult result;
    if (text.size() > kMaxAdBehaviourFileBytes) {
        result.error = "larger than " + std::to_string(kMaxAdBehaviourFileBytes) + " bytes";
        return result;
    }
    // With exceptions off, a syntax error yields a discarded value instead of a throw. Empty text
    // ends up there too.
    const Json json = Json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
    if (json.is_discarded()) {
        result.error = "not JSON";
        return result;
    }
    // Filled apart from the result, so a good "direct" followed by a bad "mediation" leaves
    // result.behaviour at its defaults.
    AdBehaviour read;
    try {
        // An empty object is accepted and changes nothing. Keys are visited in sorted order, so
        // the error reported is the first by name, not by position in the file.
        for (const auto& [key, field] : object_at(json, "the file").items()) {
            if (key == "mediation")
                read_network(field, key, read.mediation);
            else if (key == "direct")
                read_network(field, key, read.direct);
            else
                refuse("unknown key " + key);
        }
    } catch (const Refused& r) {
        result.error = r.reason;
        return result;
    }
    result.behaviour = std::move(read);
    return result;
}

// `required` decides what a missing file means: an error when true, the defaults with an empty
// error text when false.
AdBehaviourResult read_ad_behaviour_file(const std::string& path, bool required) {
    AdBehaviourResult result;
    // The data folder's own file may be absent; anything standing there must read.
    if (!required && !name_taken(path)) return result;
    // Never blocks on a FIFO, never reads past the cap.
    std::vector<uint8_t> bytes;
    std::string error;
    if (!read_file(path, bytes, &error, kMaxAdBehaviourFileBytes)) {
        result.error = error;
        return result;
    }
    // The temporary string lives until the call returns, so the view passed to the parser stays
    // valid throughout.
    return parse_ad_behaviour(std::string(bytes.begin(), bytes.end()));
}

void set_ads_file(std::string path) {
    g_ads_file = std::move(path);
}
const std::string& ads_file() {
    return g_ads_file;
}

AdBehaviour load_ad_behaviour() {
    const bool given = !g_ads_file.empty();
    std::string path = g_ads_file;
    if (!given) {
        // Without a data folder the path would become "/ads.json" at the file system root, so the
        // defaults are returned without a log line.
        if (persistent_data_path().empty()) return {};
        path = persistent_data_path() + "/ads.json";
    }
    // `given` serves as `required`: a file named explicitly has to exist, the data folder's own
    // one does not.
    AdBehaviourResult result = read_ad_behaviour_file(path, given);
    if (!result.error.empty()) {
        log_error("ad behaviour file " + path + " refused (" + result.error +
                  "); using the defaults");
    }
    // Needs no separate error branch, since a refused result still holds default behaviour. The
    // explicit move matters because returning a member would otherwise copy it.
    return std::move(result.behaviour);
}

}  // namespace wp
