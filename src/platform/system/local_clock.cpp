/*
 * Gives local wall-clock time as 100 ns ticks counted from 0001-01-01 and converts it to and from
 * text. Reads come from the system clock until a set clock replaces it; that one starts at a given
 * time and advances with steady_clock or with a caller's seconds function. The set clock is shared
 * state under one mutex, and a statics reset returns to the system clock. Parsing and formatting
 * use only the calendar helpers, never the clock.
 */
#include "platform/system/local_clock.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <mutex>

#include "platform/engine/static_ref.h"

namespace wp {
namespace {

// Days from 0001-01-01 to 1970-01-01 in the proleptic Gregorian calendar.
constexpr std::int64_t kDaysBeforeUnixEpoch = 719'162;

// Days since 1970-01-01 of a civil date (Howard Hinnant's algorithm).
std::int64_t days_from_civil(std::int64_t y, unsigned m, unsigned d) {
    // Years start in March here, so a leap day is the last day of its year. 1970-01-01 becomes
    // year 1969, era 4, yoe 369, doy 306 and doe 135080; 4 * 146097 + 135080 - 719468 gives 0.
    y -= m <= 2 ? 1 : 0;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const auto yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146'097 + static_cast<std::int64_t>(doe) - 719'468;
}

struct CivilDate {
    std::int64_t year;
    unsigned month, day;
};

CivilDate civil_from_days(std::int64_t z) {
    z += 719'468;
    // Division truncates toward zero, so negative days are shifted first to round down; doe then
    // stays within 0 to 146096.
    const std::int64_t era = (z >= 0 ? z : z - 146'096) / 146'097;
    const auto doe = static_cast<unsigned>(z - era * 146'097);
    // Takes the leap days out before dividing by 365. On an era's last day, 146096 - 100 + 4 - 1 =
    // 145999 gives year 399; without the final term it would give 400.
    const unsigned yoe = (doe - doe / 1460 + doe / 36'524 - doe / 146'096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    return {static_cast<std::int64_t>(yoe) + era * 400 + (m <= 2 ? 1 : 0), m, d};
}

bool leap(std::int64_t y) {
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

unsigned days_in_month(std::int64_t y, unsigned m) {
    static constexpr unsigned kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && leap(y) ? 29 : kDays[m - 1];
}

LocalTicks system_local_now() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&seconds, &local);
    const auto since_epoch =
        std::chrono::duration_cast<std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>>(
            now.time_since_epoch())
            .count();
    // tm_gmtoff is in seconds east of UTC and includes daylight saving, so this reading jumps when
    // the offset changes.
    return since_epoch + static_cast<std::int64_t>(local.tm_gmtoff) * kTicksPerSecond +
           kDaysBeforeUnixEpoch * kTicksPerDay;
}

// A set clock reads `at` plus the time passed since its starting point, held in `since` or, with a
// time source, in `seconds_since`.
struct SetClock {
    bool set = false;
    LocalTicks at = 0;
    std::chrono::steady_clock::time_point since;
    std::function<double()> seconds;  // when set: the time source instead of steady_clock
    double seconds_since = 0;
};

std::mutex clock_mutex;
SetClock set_clock;

const bool kRegistered = [] {
    on_reset_statics([] { use_system_clock(); });
    return true;
}();

}  // namespace

LocalTicks local_now() {
    std::lock_guard lock(clock_mutex);
    if (!set_clock.set) return system_local_now();
    // The time source runs with clock_mutex held, so it must not call local_now or the functions
    // that set the clock: the mutex is not recursive.
    if (set_clock.seconds)
        return set_clock.at + static_cast<LocalTicks>(
                                  std::llround((set_clock.seconds() - set_clock.seconds_since) *
                                               static_cast<double>(kTicksPerSecond)));
    const auto elapsed = std::chrono::steady_clock::now() - set_clock.since;
    return set_clock.at +
           std::chrono::duration_cast<
               std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>>(elapsed)
               .count();
}

void set_local_clock(LocalTicks at) {
    std::lock_guard lock(clock_mutex);
    set_clock = {true, at, std::chrono::steady_clock::now(), nullptr, 0};
}

void set_local_clock(LocalTicks at, std::function<double()> seconds) {
    std::lock_guard lock(clock_mutex);
    // An empty function throws here, before set_clock changes.
    const double now = seconds();
    set_clock = {true, at, std::chrono::steady_clock::now(), std::move(seconds), now};
}

// Asks the system even while a set clock is active.
int local_utc_offset() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return static_cast<int>(local.tm_gmtoff);
}

void use_system_clock() {
    std::lock_guard lock(clock_mutex);
    set_clock = {};
}

std::optional<LocalTicks> parse_local_time(std::string_view text) {
    // Exactly "YYYY-MM-DDTHH:MM:SS": fixed widths, so no sign, no spaces and no overflow.
    if (text.size() != 19) return std::nullopt;
    auto digits = [&](std::size_t at, std::size_t count) -> std::optional<unsigned> {
        unsigned value = 0;
        for (std::size_t i = at; i < at + count; ++i) {
            if (text[i] < '0' || text[i] > '9') return std::nullopt;
            value = value * 10 + static_cast<unsigned>(text[i] - '0');
        }
        return value;
    };
    // A space is accepted in place of the T.
    if (text[4] != '-' || text[7] != '-' || (text[10] != 'T' && text[10] != ' ') ||
        text[13] != ':' || text[16] != ':')
        return std::nullopt;
    const auto year = digits(0, 4), month = digits(5, 2), day = digits(8, 2), hour = digits(11, 2),
               minute = digits(14, 2), second = digits(17, 2);
    if (!year || !month || !day || !hour || !minute || !second) return std::nullopt;
    // The month is checked before days_in_month uses it as an array index.
    if (*year < 1 || *month < 1 || *month > 12 || *day < 1 || *day > days_in_month(*year, *month) ||
        *hour > 23 || *minute > 59 || *second > 59)
        return std::nullopt;
    const std::int64_t days = days_from_civil(*year, *month, *day) + kDaysBeforeUnixEpoch;
    return days * kTicksPerDay +
           static_cast<std::int64_t>(*hour * 3600 + *minute * 60 + *second) * kTicksPerSecond;
}

std::string format_local_time(LocalTicks at) {
    std::int64_t seconds = at / kTicksPerSecond;
    // Rounds down for times before year 1: -1 tick becomes second -1, then day -1 at 23:59:59, not
    // second 0.
    if (at < 0 && at % kTicksPerSecond != 0) --seconds;
    std::int64_t days = seconds / 86'400;
    std::int64_t in_day = seconds % 86'400;
    if (in_day < 0) {
        in_day += 86'400;
        --days;
    }
    const CivilDate date = civil_from_days(days - kDaysBeforeUnixEpoch);
    char text[40];
    std::snprintf(text, sizeof text, "%04lld-%02u-%02uT%02lld:%02lld:%02lld",
                  static_cast<long long>(date.year), date.month, date.day,
                  static_cast<long long>(in_day / 3600), static_cast<long long>(in_day / 60 % 60),
                  static_cast<long long>(in_day % 60));
    return text;
}

}  // namespace wp
