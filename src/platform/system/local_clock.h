// The local clock: the wall-clock time of the player's time zone, as the 24-hour rules of
// the game read it. Tests and `--clock ISO8601` set it, so a day can pass without waiting.
//
// Times are LocalTicks: 100-nanosecond ticks since 0001-01-01 00:00 of the local calendar
// (the local time's own reading, with no zone arithmetic left for callers).
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace wp {

using LocalTicks = std::int64_t;
inline constexpr LocalTicks kTicksPerSecond = 10'000'000;
inline constexpr LocalTicks kTicksPerDay = 86'400 * kTicksPerSecond;

// The local time now: the set clock, which runs on in real time from where it was set, or
// else the system's clock in its local time zone.
LocalTicks local_now();
// From now on local_now() runs on from `at`.
void set_local_clock(LocalTicks at);
// From now on local_now() runs on from `at` by what `seconds` says has passed since this
// call (a run's own time, so that a recorded run and its replay read the same times).
// [Limit: `seconds` is called on whichever thread reads the clock; it must be safe there]
void set_local_clock(LocalTicks at, std::function<double()> seconds);
// Seconds the system's local time zone is ahead of UTC now.
int local_utc_offset();
// Back to the system's clock (engine teardown does this too).
void use_system_clock();

// "YYYY-MM-DDTHH:MM:SS" (a space may stand for the T), years 0001-9999; nullopt for any
// other text or an impossible date.
std::optional<LocalTicks> parse_local_time(std::string_view text);
// The same form back, whole seconds.
std::string format_local_time(LocalTicks at);

}  // namespace wp
