// The ad formats both simulated services serve, and what every notification says about
// the ad it concerns.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace wp {

enum class AdFormat {
    Interstitial,
    Rewarded,
    AppOpen,
    TopBanner,
    MediumRectangle,
    AdaptiveBanner,
};
inline constexpr size_t kAdFormatCount = 6;

// The format's key in the behaviour file and its name in notifications:
// "interstitial", "rewarded", "app_open", "top_banner", "medium_rectangle",
// "adaptive_banner".
std::string_view ad_format_name(AdFormat format);
// Full-screen formats cover the game while shown and pause it; the others are banners.
bool is_full_screen(AdFormat format);

// Where an ad sits on the screen, for whoever draws it.
enum class ScreenPlace { FullScreen, TopLeft, TopRight, BottomLeft, BottomRight };
std::string_view screen_place_name(ScreenPlace place);

// The ad a notification is about.
struct AdInfo {
    std::string network;  // "mediation" or "direct"
    AdFormat format = AdFormat::Interstitial;
    std::string ad_unit_id;
};

// Why a load or a show failed. `code` is the service's error code name ("NO_FILL", the
// behaviour file's code, "AD_NOT_READY", ...); `message` is a sentence for the log.
struct AdError {
    std::string code;
    std::string message;
};

// The reward a rewarded video grants when it has stood its full time.
struct AdReward {
    std::string type = "Reward";
    int amount = 1;
};

}  // namespace wp
