/*
 * Brings the remote settings into the running ad code. start() leads through the dependency check
 * to InitializeService, FetchDataAsync and FetchComplete, and a successful last fetch ends in
 * DisplayData, which overwrites the facade's fields and may then let languagesSetting override
 * some of them. Both asynchronous callbacks hold a weak pointer to the component and test it
 * before touching a member. Values are parsed strictly, and one of the wrong kind leaves its field
 * as it was. DebugLog stands apart from this path and maintains a bounded text buffer.
 */
#include "ads/RemoteConfig_Script.h"

#include <charconv>
#include <cmath>
#include <ctime>
#include <exception>
#include <optional>
#include <utility>

#include "ads/MaxAdManager.h"
#include "platform/engine/engine.h"
#include "platform/store/debug_log.h"
#include "platform/system/system_language.h"

wp::StaticRef<RemoteConfig_Script> RemoteConfig_Script::Instance;

namespace {

// The ad settings read as booleans, in the order they are applied.
struct AdFlag {
    const char* key;
    // A pointer to member, so one row serves both to read the old value and to write the new one.
    bool MaxAdManager::*field;
};
// A further boolean setting of MaxAdManager needs one more row and no new code. The key must match
// the delivered one exactly, since an undelivered key reads as false and would clear its field.
constexpr AdFlag kAdFlags[] = {
    {"disableAdmobAds", &MaxAdManager::disableAdmobAds},
    {"maxBigBannerPriorty", &MaxAdManager::maxBigBannerPriorty},
    {"maxAppOpenPriorty", &MaxAdManager::maxAppOpenPriorty},
    {"maxTopBannerPriorty", &MaxAdManager::maxTopBannerPriorty},
    {"disableAppOpenForground", &MaxAdManager::disableAppOpenForground},
    {"admobRewardedPriorty", &MaxAdManager::admobRewardedPriorty},
    {"mainMenuAdmobPriorty", &MaxAdManager::mainMenuAdmobPriorty},
    {"gamePlayMaxPriorty", &MaxAdManager::gamePlayMaxPriorty},
    {"GPmaxTopBannerPriorty", &MaxAdManager::GPmaxTopBannerPriorty},
    {"isrussianlangdisabled", &MaxAdManager::isrussianlangdisabled},
    {"enableSaterBanner", &MaxAdManager::enableSaterBanner},
    {"_modeSelectionString", &MaxAdManager::_modeSelectionString},
    {"_skipCutSceneAdString", &MaxAdManager::_skipCutSceneAdString},
    {"_gpPauseAdString", &MaxAdManager::_gpPauseAdString},
    {"_exitDialogAdString", &MaxAdManager::_exitDialogAdString},
    {"_ShowShowRadioString", &MaxAdManager::_ShowShowRadioString},
    {"_ShowCutSceneString", &MaxAdManager::_ShowCutSceneString},
    {"_showMiniGameString", &MaxAdManager::_showMiniGameString},
    {"enabletopbanner", &MaxAdManager::enabletopbanner},
    {"EnableAdaptiveBanner", &MaxAdManager::EnableAdaptiveBanner},
    {"enableStartertopbanner", &MaxAdManager::enableStartertopbanner},
    {"enableMaxpanelTopBanner", &MaxAdManager::enableMaxpanelTopBanner},
    {"EnableBigBannerStartUp", &MaxAdManager::EnableBigBannerStartUp},
    {"disableAllAds7", &MaxAdManager::disableAllAds7},
    {"tutrioltomainmenu", &MaxAdManager::tutrioltomainmenu},
};

// "2025-03-01 14:05:09 UTC".
std::string DateTimeText(wp::WallClock::time_point at) {
    const std::time_t seconds = wp::WallClock::to_time_t(at);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    // The usual text takes 23 characters and a terminator, so 32 bytes leave some room. When the
    // text does not fit, strftime returns 0 and the buffer's contents are unspecified, hence the
    // fallback.
    char text[32];
    if (std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S UTC", &utc) == 0) return "?";
    return text;
}

// A decimal number: an optional sign, digits, and an optional point with digits after it;
// nothing else (no spaces, exponent, thousands separator, "NaN" or "Infinity"). nullopt
// also when it is too large for a double.
std::optional<double> DecimalNumber(std::string_view text) {
    std::string_view digits = text;
    bool negative = false;
    // The sign is taken off by hand because from_chars accepts a leading minus but no plus. Only
    // one is removed: "+-5" leaves "-5", whose minus then fails the digit check.
    if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) {
        negative = digits.front() == '-';
        digits.remove_prefix(1);
    }
    const size_t point = digits.find('.');
    // Without a point, substr(0, npos) makes the whole text the integer part. For "1.2.3" the
    // fraction is "2.3", refused because its point is no digit.
    const std::string_view whole = digits.substr(0, point);
    const std::string_view fraction =
        point == std::string_view::npos ? std::string_view{} : digits.substr(point + 1);
    const auto all_digits = [](std::string_view s) {
        for (const char c : s)
            if (c < '0' || c > '9') return false;
        return true;
    };
    // all_digits accepts an empty part, so emptiness is settled separately: "" and "." fail here,
    // "5." fails two tests further down, and ".5" passes.
    if (whole.empty() && fraction.empty()) return std::nullopt;
    if (!all_digits(whole) || !all_digits(fraction)) return std::nullopt;
    if (point != std::string_view::npos && fraction.empty()) return std::nullopt;
    double value = 0;
    // from_chars ignores the locale, so the decimal separator is a point on every device. Alone it
    // would also take "1e5" or "inf", which the digit checks have already excluded.
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (error != std::errc{} || end != digits.data() + digits.size() || !std::isfinite(value))
        return std::nullopt;
    return negative ? -value : value;
}

void KeptLine(std::string_view key, std::string_view expected, std::string_view kept) {
    wp::log_error("remote config: \"" + std::string(key) + "\" is not " + std::string(expected) +
                  "; kept " + std::string(kept));
}

}  // namespace

wp::RemoteConfig& RemoteConfig_Script::Service() const {
    return wp::engine_remote_config(wp::Engine::current());
}

void RemoteConfig_Script::awake() {
    Instance = this;
}

void RemoteConfig_Script::start() {
    try {
        // The check may answer after this component is gone. The weak pointer lets the callback
        // notice that without keeping the component alive.
        std::weak_ptr<Component> self = weak_from_this();
        Service().check_dependencies([this, self](wp::DependencyStatus status) {
            if (self.expired()) return;
            dependencyStatus = status;
            if (status == wp::DependencyStatus::Available)
                InitializeService();
            else
                wp::log_error(
                    "Could not resolve all remote configuration dependencies: "
                    "UnavailableOther");
        });
    } catch (const std::exception&) {
        // Without the check nothing is fetched and the defaults hold; start-up goes on.
    }
}

void RemoteConfig_Script::InitializeService() {
    // No in-app defaults: an undelivered key reads as false or empty text.
    Service().set_defaults({});
    wp::log_error("RemoteConfig configured and ready!");
    FetchDataAsync();
}

RemoteConfig_Script::FetchTask RemoteConfig_Script::FetchDataAsync() {
    FetchTask task;
    wp::log_error("Fetching data...");
    std::weak_ptr<Component> self = weak_from_this();
    // The returned task and the callback share one flag through done_. It is set even when the
    // component has expired, so code polling the task does not wait forever on a destroyed
    // component.
    Service().fetch(0, [this, self, done = task.done_](wp::FetchOutcome outcome) {
        if (!self.expired()) FetchComplete(outcome);
        *done = true;
    });
    return task;
}

void RemoteConfig_Script::FetchComplete(wp::FetchOutcome outcome) {
    // The outcome only chooses a log line; whether settings are applied depends on the status the
    // service reports below.
    switch (outcome) {
        case wp::FetchOutcome::Cancelled:
            wp::log_error("Fetch canceled.");
            break;
        case wp::FetchOutcome::Failed:
            wp::log_error("Fetch encountered an error.");
            break;
        case wp::FetchOutcome::Completed:
            wp::log_error("Fetch completed successfully!");
            break;
    }

    wp::RemoteConfig& service = Service();
    const wp::FetchInfo info = service.info();
    switch (info.status) {
        case wp::LastFetchStatus::Success:
            // The document was fetched just now, so this activates it at once.
            service.fetch_and_activate(wp::RemoteConfig::kDefaultCacheAge);
            wp::log_error("Remote data loaded and ready (last fetch time " +
                          (info.fetch_time ? DateTimeText(*info.fetch_time) : std::string("?")) +
                          ").");
            DisplayData();
            break;
        case wp::LastFetchStatus::Failure:
            // Other failure reasons get no line. On failure DisplayData is not called, so the
            // settings stay as they are.
            if (info.reason == wp::FetchFailureReason::Throttled)
                wp::log_error("Fetch throttled until " + (info.throttled_until
                                                              ? DateTimeText(*info.throttled_until)
                                                              : std::string("?")));
            else if (info.reason == wp::FetchFailureReason::Error)
                wp::log_error("Fetch failed for unknown reason");
            break;
        case wp::LastFetchStatus::Pending:
            wp::log_error("Latest Fetch call still pending.");
            break;
        case wp::LastFetchStatus::NoFetchYet:
            break;
    }
}

bool RemoteConfig_Script::ReadBool(std::string_view key, bool previous) const {
    // Only the wrong-kind error is handled here; any other exception passes to the caller.
    try {
        return Service().get(key).as_bool();
    } catch (const wp::RemoteValueError&) {
        KeptLine(key, "a boolean", wp::bool_text(previous));
        return previous;
    }
}

// Needs a live facade. The order matters: the flags come first because isrussianlangdisabled, one
// of them, decides whether the language rule runs, and that rule comes last so that it wins over
// the values just read.
void RemoteConfig_Script::DisplayData() {
    MaxAdManager& ads = *MaxAdManager::Instance;
    wp::RemoteConfig& service = Service();

    wp::log_error("disableAdmobAdsxxx=" + wp::bool_text(ads.disableAdmobAds));
    wp::log_error("maxBigBannerPriortyxxx" + wp::bool_text(ads.maxBigBannerPriorty));
    wp::log_error("maxAppOpenPriortyxxx" + wp::bool_text(ads.maxAppOpenPriorty));
    wp::log_error("maxTopBannerPriortyxxx" + wp::bool_text(ads.maxTopBannerPriorty));

    for (const AdFlag& flag : kAdFlags) ads.*flag.field = ReadBool(flag.key, ads.*flag.field);

    // These lines pair with the "xxx" ones above to show what the document changed. They precede
    // the language rule, so maxTopBannerPriorty can be logged as false here and still end up true.
    wp::log_error("disableAdmobAds=" + wp::bool_text(ads.disableAdmobAds));
    wp::log_error("maxBigBannerPriorty" + wp::bool_text(ads.maxBigBannerPriorty));
    wp::log_error("maxAppOpenPriorty" + wp::bool_text(ads.maxAppOpenPriorty));
    wp::log_error("maxTopBannerPriorty" + wp::bool_text(ads.maxTopBannerPriorty));

    // The two number settings never stop the application. An undelivered one reads as
    // empty text and keeps its value without a line.
    try {
        // The parse serves only as a check: the text is stored as delivered, so "080" stays "080",
        // unlike the time below.
        const wp::RemoteValue health = service.get("_playerHealthString");
        if (DecimalNumber(health.as_string()))
            ads._playerHealthString = health.as_string();
        else if (health.source() == wp::RemoteValue::Source::Remote)
            KeptLine("_playerHealthString", "a decimal number", ads._playerHealthString);
    } catch (const std::exception& e) {
        wp::log_error(std::string("exception===") + e.what());
    }
    try {
        // The in-play timer counts whole seconds, so a fraction is refused like any other
        // value it could not use; the number is written back plainly ("080" gives "80").
        const wp::RemoteValue time = service.get("_gamePlayAdTimeString");
        const std::optional<double> seconds = DecimalNumber(time.as_string());
        // The range test comes before the cast and keeps it within int. "90.0" is stored as "90";
        // "90.5" fails the floor test, "0" and "3601" the range.
        if (seconds && *seconds >= kMinAdTime && *seconds <= kMaxAdTime &&
            std::floor(*seconds) == *seconds)
            ads._gamePlayAdTimeString = std::to_string(static_cast<int>(*seconds));
        else if (time.source() == wp::RemoteValue::Source::Remote)
            KeptLine("_gamePlayAdTimeString", "a whole number of seconds from 1 to 3600",
                     ads._gamePlayAdTimeString);
    } catch (const std::exception&) {
        // As above: the setting keeps its value and the rest is applied.
    }

    // These two fields belong to this component, so they cannot be rows of the table, whose
    // pointers are to MaxAdManager members.
    disableLandscapeCP = ReadBool("disableLandscapeCP", disableLandscapeCP);
    disableNativeCP = ReadBool("disableNativeCP", disableNativeCP);

    if (!ads.isrussianlangdisabled) languagesSetting();
}

void RemoteConfig_Script::languagesSetting() {
    const std::string language = wp::system_language();
    if (language != wp::kLanguageRussian && language != wp::kLanguageChinese) return;
    MaxAdManager& ads = *MaxAdManager::Instance;
    // The admob flags go false and the max flags true, which both favour the same side. The
    // previous values are not saved; only another DisplayData reads them again from the document.
    ads.admobRewardedPriorty = false;
    ads.mainMenuAdmobPriorty = false;
    ads.maxTopBannerPriorty = true;
    ads.maxAppOpenPriorty = true;
    ads.gamePlayMaxPriorty = true;
    ads.GPmaxTopBannerPriorty = true;
}

void RemoteConfig_Script::DebugLog(std::string_view s) {
    wp::log(s);
    logText.append(s);
    logText += '\n';
    const size_t bound = kMaxLogSize;
    if (logText.size() > bound) {
        // Whole lines go first, oldest first, until the text fits; a newest line that alone
        // is longer than the bound keeps its end, cut where a character starts.
        const size_t excess = logText.size() - bound;
        // excess is at least 1, so the subtraction cannot wrap. The search finds the first line
        // end whose removal is enough: at 16400 bytes excess is 18, and a newline at index 17
        // removes 18 bytes, leaving exactly 16382.
        const size_t cut = logText.find('\n', excess - 1);
        // The newline appended above guarantees a match. If that last newline is the match,
        // erasing through it would empty the buffer, so the other branch cuts inside the line.
        if (cut + 1 < logText.size()) {
            logText.erase(0, cut + 1);
        } else {
            size_t start = excess;
            // UTF-8 continuation bytes have the form 10xxxxxx; skipping them moves the cut
            // forward, so the result stays within the bound.
            while (start < logText.size() &&
                   (static_cast<unsigned char>(logText[start]) & 0xC0) == 0x80)
                ++start;
            logText.erase(0, start);
        }
    }
    scrollViewVector.y = 2147483648.0f;
}
