// Counting the error lines that stand for faults.
//
// The ad and remote-configuration code writes some notices as error lines by design, so
// they stand out in a device log: an impression paid, a banner opened, a fetch started,
// the settings before and after a fetch, a catalogue download that failed. They come and go with
// the ad services' timing; a test that counts faults leaves them out.
#pragma once

#include <algorithm>
#include <array>
#include <string_view>

#include "platform/store/debug_log.h"

namespace testing_support {

inline constexpr std::array<std::string_view, 20> kNoticeErrorPrefixes = {
    "Mediation revenue paid event received",
    "Direct network paid event received",
    "Showing the direct network's big banner",
    "OnBannerAdClickedEvent",
    "OnMRecAdClickedEvent",
    " before appopen onpuased activity",
    "appopen onpuased activity",
    "Show abmmer",
    "BigBannerHandleOnAdOpened",
    "BannerHandleOnAdOpened",
    "Not Connected to Internet",
    "RemoteConfig configured and ready!",
    "Fetching data...",
    "Fetch ",
    "Remote data loaded and ready",
    "Latest Fetch call still pending.",
    "disableAdmobAds",
    "maxBigBannerPriorty",
    "maxAppOpenPriorty",
    "maxTopBannerPriorty",
};

inline bool IsNoticeError(std::string_view text) {
    return std::any_of(kNoticeErrorPrefixes.begin(), kNoticeErrorPrefixes.end(),
                       [text](std::string_view prefix) { return text.starts_with(prefix); });
}

// Error lines of `log` other than the notices above.
inline int FaultLines(const wp::LogCapture& log) {
    return static_cast<int>(
        std::count_if(log.lines().begin(), log.lines().end(), [](const wp::LogLine& l) {
            return l.level == wp::LogLevel::Error && !IsNoticeError(l.text);
        }));
}

}  // namespace testing_support
