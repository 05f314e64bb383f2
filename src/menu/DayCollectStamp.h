// DayCollectStamp: the stored form of the time of the last daily-reward collection.
//
// The stored text is the decimal form of a signed 64-bit integer: its low 62 bits count the
// 100-nanosecond ticks since 0001-01-01 00:00 UTC, its top two bits are 1 and 0 (the mark of
// a local time), so the value is always negative. Writing turns the local time into UTC by
// the system's time zone; reading turns it back, so the stamp means the same moment if the
// zone changes between two runs.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/system/local_clock.h"

namespace DayCollectStamp {

// The latest time the stamp can hold: 9999-12-31 23:59:59.9999999.
inline constexpr wp::LocalTicks kMaxTicks = 3'155'378'975'999'999'999;

// The stored text of local time `at`. [Limit: 0 <= at <= kMaxTicks]
std::string Encode(wp::LocalTicks at);

// The local time of a stored text; nullopt for text that is not a whole decimal number, a
// number whose top two bits are not 1 and 0, or ticks past kMaxTicks.
std::optional<wp::LocalTicks> Decode(std::string_view text);

}  // namespace DayCollectStamp
