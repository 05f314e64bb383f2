// How the game's two simulated ad services behave: one record per network and format,
// read from one JSON file so a tester can make a format fail, fill slowly or pay more.
//
// The file is `ads.json` in the data folder, or the one named by `--ads FILE`:
//
//   {
//     "mediation": {
//       "country_code": "US",
//       "init_latency": 0.5,
//       "interstitial": { "fill_rate": 1, "load_latency": 0.5, "error_code": "NO_FILL",
//                         "revenue": 0.004, "show_seconds": 5 },
//       "rewarded": { ... }, "app_open": { ... }, "top_banner": { ... },
//       "medium_rectangle": { ... }, "adaptive_banner": { ... }
//     },
//     "direct": { ...the same keys... }
//   }
//
// Every key is optional; a missing one keeps its default. The defaults fill every request
// after 0.5 s. The file comes from outside the game, so it is checked as a whole: a file
// that is not JSON, has an unknown key, a value of the wrong kind or out of its bounds, or
// is larger than kMaxAdBehaviourFileBytes is refused with one error line, and the defaults
// are used for the whole run (never half a file).
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "platform/services/ad_format.h"

namespace wp {

// One format of one network.
struct AdFormatBehaviour {
    // Chance that a load fills. [Limit: 0..1]
    double fill_rate = 1.0;
    // Real seconds from a load request to its loaded or failed notification.
    // [Units: s] [Limit: 0..600]
    double load_latency = 0.5;
    // The error code a load that does not fill fails with. [Limit: 1..64 of A-Z a-z 0-9 _]
    std::string error_code = "NO_FILL";
    // What one impression pays, in US dollars. [Units: USD] [Limit: 0..100]
    double revenue = 0.001;
    // Real seconds a shown full-screen ad stays before it closes by itself; banners stay
    // until hidden and ignore it. [Units: s] [Limit: 0..600]
    double show_seconds = 5.0;
};

// One network.
struct AdNetworkBehaviour {
    // The country the service's configuration reports. [Limit: two letters A-Z]
    std::string country_code = "US";
    // Real seconds from initialize() to its completion. [Units: s] [Limit: 0..600]
    double init_latency = 0.5;
    std::array<AdFormatBehaviour, kAdFormatCount> formats = default_formats();

    AdFormatBehaviour& format(AdFormat f) { return formats[static_cast<size_t>(f)]; }
    const AdFormatBehaviour& format(AdFormat f) const { return formats[static_cast<size_t>(f)]; }

    static std::array<AdFormatBehaviour, kAdFormatCount> default_formats();
};

struct AdBehaviour {
    AdNetworkBehaviour mediation;
    AdNetworkBehaviour direct;
};

// Bounds of the file, shared with the tests.
inline constexpr size_t kMaxAdBehaviourFileBytes = size_t{64} * 1024;
inline constexpr double kMaxAdSeconds = 600.0;
inline constexpr double kMaxAdRevenue = 100.0;

// The outcome of reading a behaviour text: the behaviour to use and, when the text was
// refused, why (the behaviour is then the defaults).
struct AdBehaviourResult {
    AdBehaviour behaviour;
    std::string error;  // empty: the text was accepted
};

// Checks and reads a behaviour text (the file's contents).
AdBehaviourResult parse_ad_behaviour(std::string_view text);

// Reads the behaviour file at `path`. A missing file is an error only when `required`
// (one named on the command line); the data folder's ads.json is optional, but one that is
// there and does not open is an error as well.
AdBehaviourResult read_ad_behaviour_file(const std::string& path, bool required);

// The file named by `--ads FILE`; empty (the default) means the data folder's ads.json.
void set_ads_file(std::string path);
const std::string& ads_file();

// The behaviour of this run: `--ads FILE` if given, else the data folder's ads.json if it
// exists, else the defaults. A refused file costs one error line and yields the defaults.
AdBehaviour load_ad_behaviour();

}  // namespace wp
