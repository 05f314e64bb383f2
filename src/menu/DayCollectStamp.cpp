#include "menu/DayCollectStamp.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <ctime>

namespace DayCollectStamp {
namespace {

constexpr std::uint64_t kTickMask = (std::uint64_t{1} << 62) - 1;
constexpr std::uint64_t kLocalMark = std::uint64_t{1} << 63;  // top bits 1 and 0
// Seconds from 0001-01-01 to 1970-01-01.
constexpr std::int64_t kSecondsBeforeUnixEpoch = 719'162LL * 86'400;

// The system zone's offset from UTC, in seconds, at the UTC moment `utc_seconds` (Unix).
std::int64_t OffsetAtUtc(std::int64_t utc_seconds) {
    const auto t = static_cast<std::time_t>(utc_seconds);
    std::tm local{};
    if (localtime_r(&t, &local) == nullptr) return 0;
    return local.tm_gmtoff;
}

// The offset that applies to a local reading `local_seconds` (Unix seconds of the local
// calendar): the offset at the UTC moment it names. Within a shifted hour the earlier
// offset is taken, as any reading of an ambiguous local time must pick one.
std::int64_t OffsetAtLocal(std::int64_t local_seconds) {
    const std::int64_t first = OffsetAtUtc(local_seconds);
    return OffsetAtUtc(local_seconds - first);
}

}  // namespace

std::string Encode(wp::LocalTicks at) {
    at = std::clamp<wp::LocalTicks>(at, 0, kMaxTicks);
    const std::int64_t local_unix = at / wp::kTicksPerSecond - kSecondsBeforeUnixEpoch;
    const wp::LocalTicks utc = std::clamp<wp::LocalTicks>(
        at - OffsetAtLocal(local_unix) * wp::kTicksPerSecond, 0, kMaxTicks);
    const std::uint64_t bits = static_cast<std::uint64_t>(utc) | kLocalMark;
    return std::to_string(static_cast<std::int64_t>(bits));
}

std::optional<wp::LocalTicks> Decode(std::string_view text) {
    std::int64_t value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc{} || stop != end) return std::nullopt;
    const auto bits = static_cast<std::uint64_t>(value);
    if ((bits & ~kTickMask) != kLocalMark) return std::nullopt;
    const auto utc = static_cast<wp::LocalTicks>(bits & kTickMask);
    if (utc > kMaxTicks) return std::nullopt;
    const std::int64_t utc_unix = utc / wp::kTicksPerSecond - kSecondsBeforeUnixEpoch;
    return std::clamp<wp::LocalTicks>(utc + OffsetAtUtc(utc_unix) * wp::kTicksPerSecond, 0,
                                      kMaxTicks);
}

}  // namespace DayCollectStamp
