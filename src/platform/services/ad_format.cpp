/*
 * Turns the ad enums into fixed names and separates full-screen formats from banners; the
 * functions keep no state, and the views they return point at string literals, which last for the
 * whole run.
 */
#include "platform/services/ad_format.h"

namespace wp {

std::string_view ad_format_name(AdFormat format) {
    switch (format) {
        case AdFormat::Interstitial:
            return "interstitial";
        case AdFormat::Rewarded:
            return "rewarded";
        case AdFormat::AppOpen:
            return "app_open";
        case AdFormat::TopBanner:
            return "top_banner";
        case AdFormat::MediumRectangle:
            return "medium_rectangle";
        case AdFormat::AdaptiveBanner:
            return "adaptive_banner";
    }
    // Reached only by a value outside the enum. Without a default label, compilers can warn when a
    // new format lacks a case.
    return "unknown";
}

bool is_full_screen(AdFormat format) {
    return format == AdFormat::Interstitial || format == AdFormat::Rewarded ||
           format == AdFormat::AppOpen;
}

std::string_view screen_place_name(ScreenPlace place) {
    switch (place) {
        case ScreenPlace::FullScreen:
            return "full_screen";
        case ScreenPlace::TopLeft:
            return "top_left";
        case ScreenPlace::TopRight:
            return "top_right";
        case ScreenPlace::BottomLeft:
            return "bottom_left";
        case ScreenPlace::BottomRight:
            return "bottom_right";
    }
    return "unknown";
}

}  // namespace wp
