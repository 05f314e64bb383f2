// The system services game code reaches: the local clock, opening a link, the system
// language and network reachability.
#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "core/DeploymentSettings.h"
#include "platform/engine/static_ref.h"
#include "platform/store/debug_log.h"
#include "platform/system/local_clock.h"
#include "platform/system/network_reachability.h"
#include "platform/system/system_language.h"
#include "platform/system/url_opener.h"

namespace {

using wp::LocalTicks;

// Every service back to its start: the system's clock, language and network, no links.
class SystemServices : public ::testing::Test {
protected:
    // Runs after each test body, also when a failed ASSERT has left it early, so a set clock, link
    // handler, language or reachability does not reach the next test. Environment variables are
    // put back by the tests that change them.
    void TearDown() override { wp::reset_statics(); }
};

// Local clock -----------------------------------------------------------------------------

LocalTicks At(int days_since_0001, int hour, int minute, int second) {
    // Day 0 is 0001-01-01, so the day count is multiplied as it stands. It is widened to
    // LocalTicks first so the large product is not formed in int; the seconds of a day stay below
    // 86,400 and can be summed as int before the cast.
    return static_cast<LocalTicks>(days_since_0001) * wp::kTicksPerDay +
           static_cast<LocalTicks>(hour * 3600 + minute * 60 + second) * wp::kTicksPerSecond;
}

// The accepted rows fix the form: four-digit year, two digits for each other field, and either T
// or one space between date and time. The refused rows each break a single rule, such as a day the
// month lacks, hour 24, second 60, a missing digit or trailing text.
TEST_F(SystemServices, ParseLocalTimeReadsOnlyRealDatesInTheOneForm) {
    // Days since 0001-01-01 counted by hand: 1970-01-01 is day 719'162, 2027-01-01 day
    // 739'981 (57 years, 14 of them leap).
    const struct {
        const char* text = nullptr;
        // Empty means the text must be refused. The day numbers are worked out apart from the
        // parser: 2028-02-29 is 739,981 plus 365 days of 2027 plus 59 days (31 of January, 28 of
        // February).
        std::optional<LocalTicks> ticks;
    } cases[] = {
        {"0001-01-01T00:00:00", 0},
        {"1970-01-01T00:00:00", At(719'162, 0, 0, 0)},
        {"2027-01-01T10:00:00", At(739'981, 10, 0, 0)},
        {"2027-01-01 10:00:00", At(739'981, 10, 0, 0)},
        {"2026-12-31T23:59:59", At(739'980, 23, 59, 59)},
        {"2028-02-29T12:00:00", At(739'981 + 365 + 59, 12, 0, 0)},  // leap year
        {"2000-02-29T00:00:00", At(730'178, 0, 0, 0)},  // divisible by 400: leap
        {"2027-02-29T00:00:00", std::nullopt},  // not a leap year
        {"2100-02-29T00:00:00", std::nullopt},  // divisible by 100: not leap
        {"2027-04-31T00:00:00", std::nullopt},
        {"2027-13-01T00:00:00", std::nullopt},
        {"2027-00-10T00:00:00", std::nullopt},
        {"2027-01-00T00:00:00", std::nullopt},
        {"0000-01-01T00:00:00", std::nullopt},
        {"2027-01-01T24:00:00", std::nullopt},
        {"2027-01-01T10:60:00", std::nullopt},
        {"2027-01-01T10:00:60", std::nullopt},
        {"2027-1-01T10:00:00", std::nullopt},
        {"2027-01-01T10:00:00Z", std::nullopt},
        {"2027-01-01T10:00:00 ", std::nullopt},
        {"2027-01-01T10:00", std::nullopt},
        {"2027-01-01", std::nullopt},
        {"2027/01/01T10:00:00", std::nullopt},
        {"2027-01-01x10:00:00", std::nullopt},
        {"+027-01-01T10:00:00", std::nullopt},
        {"2027-01-01T1 :00:00", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(wp::parse_local_time(c.text), c.ticks) << c.text;
}

TEST_F(SystemServices, FormatLocalTimeReadsBackWhatParseReads) {
    // The samples sit at edges of the calendar: the first day, the second before 1970, the end of
    // a leap day, the day after 28 February in a year that is not leap, and the last second a
    // four-digit year can hold.
    for (const char* text : {"0001-01-01T00:00:00", "1969-12-31T23:59:59", "2027-01-01T10:00:00",
                             "2028-02-29T23:59:59", "2100-03-01T00:00:01", "9999-12-31T23:59:59"}) {
        const auto ticks = wp::parse_local_time(text);
        // Must stop the test here, since the lines below dereference the optional.
        ASSERT_TRUE(ticks) << text;
        EXPECT_EQ(wp::format_local_time(*ticks), text);
        // Parts of a second are dropped, not rounded.
        EXPECT_EQ(wp::format_local_time(*ticks + wp::kTicksPerSecond - 1), text);
    }
}

TEST_F(SystemServices, SetClockRunsOnFromWhereItWasSet) {
    const LocalTicks set = *wp::parse_local_time("2027-01-01T09:59:59");
    wp::set_local_clock(set);
    const LocalTicks first = wp::local_now();
    // Not an equality: the clock is already running when it is read.
    EXPECT_GE(first, set);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    const LocalTicks later = wp::local_now();
    // The sleep lasts at least 50 ms, so at least that much must have passed since the set point.
    // Multiplying before dividing by 1000 keeps the integer division from losing anything.
    EXPECT_GE(later - set, 50 * wp::kTicksPerSecond / 1000);
    // The wide limit leaves room for a busy machine, yet still tells a clock that runs on from the
    // set point from one showing some other date.
    EXPECT_LT(later - set, 30 * wp::kTicksPerSecond);

    // Setting again starts from the new point, also backwards.
    const LocalTicks earlier = *wp::parse_local_time("2020-06-01T00:00:00");
    wp::set_local_clock(earlier);
    // Had the first setting stayed in force, the difference would be more than six years.
    EXPECT_LT(wp::local_now() - earlier, 30 * wp::kTicksPerSecond);
}

// The system's clock, in the local time zone: a zone nine hours east of UTC reads nine
// hours more than UTC.
TEST_F(SystemServices, SystemClockReadsTheLocalTimeZone) {
    const char* old = std::getenv("TZ");
    // Copied at once, because the pointer from getenv may no longer hold the old value after
    // setenv. An empty optional records that TZ was not set at all, which differs from being set
    // to an empty text.
    const std::optional<std::string> saved = old ? std::optional<std::string>(old) : std::nullopt;
    // Gives local time minus UTC in ticks for one zone. UTC is written out as text and read back
    // through parse_local_time, so both sides count from the same day 0.
    auto reading_in = [](const char* zone) {
        setenv("TZ", zone, 1);
        // Makes the C library take up the new TZ value before the clock is read.
        tzset();
        const LocalTicks local = wp::local_now();
        const std::time_t now = std::time(nullptr);
        std::tm utc{};
        gmtime_r(&now, &utc);
        // The text takes 19 characters and its terminator, so 32 is enough.
        char text[32];
        std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &utc);
        return local - *wp::parse_local_time(text);
    };
    const LocalTicks utc_offset = reading_in("UTC0");
    // In POSIX zone strings the sign is the offset to add to local time to get UTC, so minus nine
    // lies east of Greenwich.
    const LocalTicks east_offset = reading_in("XST-9");
    // The old zone is put back before the checks, so their outcome has no bearing on it.
    if (saved)
        setenv("TZ", saved->c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
    EXPECT_GE(utc_offset, 0);
    // UTC was cut to whole seconds and the two clocks are read one after the other, so the
    // difference is held to a range rather than an exact value.
    EXPECT_LT(utc_offset, 2 * wp::kTicksPerSecond);
    constexpr LocalTicks kNineHours = LocalTicks{9} * 3600 * wp::kTicksPerSecond;
    EXPECT_GE(east_offset, kNineHours);
    EXPECT_LT(east_offset, kNineHours + 2 * wp::kTicksPerSecond);
}

TEST_F(SystemServices, ResetStaticsReturnsToTheSystemClock) {
    const LocalTicks set = *wp::parse_local_time("2001-01-01T00:00:00");
    wp::set_local_clock(set);
    // Makes sure the set clock was really in force; otherwise the check after the reset would
    // prove nothing.
    ASSERT_LT(wp::local_now() - set, 30 * wp::kTicksPerSecond);
    wp::reset_statics();
    // This test runs after 2026.
    EXPECT_GT(wp::local_now(), *wp::parse_local_time("2026-01-01T00:00:00"));
}

// Opening a link --------------------------------------------------------------------------

TEST_F(SystemServices, OpenUrlPassesStoreAndWebLinksOnAndLogsThem) {
    // The handler holds a reference to this local, so it must not be called once the body has
    // ended; the reset in TearDown drops it.
    std::vector<std::string> handed;
    wp::set_url_handler([&handed](const std::string& url) { handed.push_back(url); });
    wp::LogCapture log;
    const std::vector<std::string> links{
        "market://details?id=com.wildpaw.survival",
        "https://wildpaw.example.com/privacy",
        "http://wildpaw.example.com/",
        "https://play.example.com/store/apps/developer?id=Wildpaw+Games",
    };
    for (const std::string& link : links) {
        EXPECT_TRUE(wp::open_url(link)) << link;
        // The capture spans the whole loop and the links differ, so each must have left exactly
        // one line of its own.
        EXPECT_EQ(log.count("open url " + link), 1) << link;
    }
    // Compared as whole lists, so the order of opening counts as well, both in the record and at
    // the handler.
    EXPECT_EQ(wp::opened_urls(), links);
    EXPECT_EQ(handed, links);
    EXPECT_EQ(log.error_count(), 0);
    wp::clear_opened_urls();
    EXPECT_TRUE(wp::opened_urls().empty());
}

TEST_F(SystemServices, OpenUrlRefusesEverythingElseWithOneErrorLine) {
    int handed = 0;
    wp::set_url_handler([&handed](const std::string&) { ++handed; });
    // Unsupported schemes, schemes with nothing after them, and links holding spaces or control
    // characters. One carries a newline followed by what would look like a second log line. The
    // link with a NUL is given its length, 20 + 1 + 1 = 22; without it the string would end before
    // the NUL and become an acceptable link.
    const std::vector<std::string> refused{
        "javascript:alert(1)",
        "file:///etc/passwd",
        "",
        "https://",
        "http://",
        "market://",
        "ftp://example.com/",
        "https://example.com/a b",
        "https://example.com/\ta",
        "https://example.com/\nopen url https://forged.example.com",
        std::string("https://example.com/\0x", 22),
        "https://example.com/\x7f",
        " https://example.com/"};
    for (const std::string& link : refused) {
        // A fresh capture for each link, so the counts below belong to that link alone.
        wp::LogCapture log;
        EXPECT_FALSE(wp::open_url(link)) << link;
        EXPECT_EQ(log.lines().size(), 1u) << link;
        EXPECT_EQ(log.error_count(), 1) << link;
        // The refused text itself never reaches the log, so it cannot forge a line.
        EXPECT_FALSE(log.has_error_containing("forged")) << link;
    }
    // A refused link must leave no trace in the record nor reach the handler.
    EXPECT_TRUE(wp::opened_urls().empty());
    EXPECT_EQ(handed, 0);
}

TEST_F(SystemServices, StoreWebLinkTurnsStoreDetailsIntoTheWebPage) {
    const std::string prefix(DeploymentSettings::StoreWebDetailsPrefix);
    // Also ties the two settings together: the prefix followed by the package id must equal the
    // store page link.
    EXPECT_EQ(wp::store_web_link("market://details?id=com.wildpaw.survival", prefix),
              DeploymentSettings::StorePageLink);
    // Whatever follows "id=" is carried over, further parameters included.
    EXPECT_EQ(wp::store_web_link("market://details?id=x.y&hl=en", prefix), prefix + "x.y&hl=en");
    // A web link, a store link that is not for details, and a details link without an id all come
    // back as they were.
    for (const char* unchanged :
         {"https://wildpaw.example.com/privacy", "market://search?q=wildpaw", "market://details"})
        EXPECT_EQ(wp::store_web_link(unchanged, prefix), unchanged);
}

TEST_F(SystemServices, ResetStaticsForgetsLinksAndTheHandler) {
    const wp::LogCapture quiet;
    int handed = 0;
    wp::set_url_handler([&handed](const std::string&) { ++handed; });
    ASSERT_TRUE(wp::open_url("https://example.com/"));
    wp::reset_statics();
    EXPECT_TRUE(wp::opened_urls().empty());
    ASSERT_TRUE(wp::open_url("https://example.com/"));
    // The one call comes from before the reset. The second open still succeeds, but with no
    // handler left to count it.
    EXPECT_EQ(handed, 1);
}

// System language -------------------------------------------------------------------------

using Env = std::map<std::string, std::string>;

// Sets the locale variables for one case; puts back what was there.
class LocaleEnvironment {
public:
    // Saving and clearing both walk this list. A variable set by a case but absent here would stay
    // set after the case.
    static constexpr const char* kNames[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};
    // All four variables are saved and removed before the case's own are set, so the machine's
    // locale cannot show through in a variable the case leaves out.
    explicit LocaleEnvironment(const Env& values) {
        for (const char* name : kNames) {
            const char* old = std::getenv(name);
            saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
            unsetenv(name);
        }
        for (const auto& [name, value] : values) setenv(name.c_str(), value.c_str(), 1);
    }
    ~LocaleEnvironment() {
        for (const auto& [name, value] : saved_) {
            // A variable that was unset is removed again rather than set to an empty text.
            if (value)
                setenv(name.c_str(), value->c_str(), 1);
            else
                unsetenv(name.c_str());
        }
    }
    // A copy would restore the variables a second time, possibly in the middle of another case.
    LocaleEnvironment(const LocaleEnvironment&) = delete;
    LocaleEnvironment& operator=(const LocaleEnvironment&) = delete;

private:
    // Old value by name; an empty optional means the variable was not set.
    std::map<std::string, std::optional<std::string>> saved_;
};

TEST_F(SystemServices, SystemLanguageFollowsTheLocaleVariables) {
    // Between them the rows fix the order LC_ALL, LC_MESSAGES, LANG, with a LANGUAGE list ahead of
    // LANG. For "PT_br" the region is dropped and the rest lowered to "pt"; for "zh-Hant-CN" the
    // script wins over the region, which alone would give "zh-Hans".
    const struct {
        Env env;
        const char* language;
    } cases[] = {
        {{}, "en"},
        {{{"LANG", "ru_RU.UTF-8"}}, "ru"},
        {{{"LANG", "de"}}, "de"},
        {{{"LANG", "fil_PH.UTF-8"}}, "fil"},
        {{{"LANG", "C"}}, "en"},
        {{{"LANG", "C.UTF-8"}}, "en"},
        {{{"LANG", "POSIX"}}, "en"},
        {{{"LANG", "PT_br"}}, "pt"},
        {{{"LC_MESSAGES", "fr_FR.UTF-8"}, {"LANG", "ru_RU.UTF-8"}}, "fr"},
        {{{"LC_ALL", "es_ES.UTF-8"}, {"LC_MESSAGES", "fr_FR"}, {"LANG", "ru_RU"}}, "es"},
        // LC_ALL overrides the others, also when it asks for the plain C locale.
        {{{"LC_ALL", "C"}, {"LANG", "ru_RU.UTF-8"}}, "en"},
        {{{"LC_MESSAGES", "POSIX"}, {"LANG", "ru_RU.UTF-8"}}, "en"},
        // An empty variable counts as unset.
        {{{"LC_ALL", ""}, {"LANG", "ru_RU.UTF-8"}}, "ru"},
        // LANGUAGE lists preferences; the first that names a language counts.
        {{{"LANGUAGE", "de:en"}, {"LANG", "ru_RU.UTF-8"}}, "de"},
        {{{"LANGUAGE", ":it:en"}, {"LANG", "ru_RU.UTF-8"}}, "it"},
        {{{"LANGUAGE", ""}, {"LANG", "ru_RU.UTF-8"}}, "ru"},
        // Chinese carries its script: from a script subtag, else from the region.
        {{{"LANG", "zh"}}, "zh"},
        {{{"LANG", "zh.UTF-8"}}, "zh"},
        {{{"LANG", "zh_CN.UTF-8"}}, "zh-Hans"},
        {{{"LANG", "zh_SG"}}, "zh-Hans"},
        {{{"LANG", "zh_TW.UTF-8"}}, "zh-Hant"},
        {{{"LANG", "zh_HK"}}, "zh-Hant"},
        {{{"LANG", "zh_MO"}}, "zh-Hant"},
        {{{"LANGUAGE", "zh-Hant-CN:en"}}, "zh-Hant"},
        {{{"LANGUAGE", "zh_Hans_HK"}}, "zh-Hans"},
        {{{"LANG", "zh_XX.UTF-8"}}, "zh"},
    };
    for (const auto& c : cases) {
        // Lives for one pass of the loop, so the machine's values are back before the next case
        // saves them.
        const LocaleEnvironment env(c.env);
        std::string shown;
        // Builds the failure text, for example "LC_ALL=C LANG=ru_RU.UTF-8 " in the map's sorted
        // order.
        for (const auto& [name, value] : c.env) shown.append(name).append("=").append(value) += ' ';
        EXPECT_EQ(wp::system_language(), c.language) << shown;
    }
}

TEST_F(SystemServices, SetSystemLanguageWinsUntilCleared) {
    // Gives a known language to fall back to, so the test does not depend on the machine's locale.
    const LocaleEnvironment env(Env{{"LANG", "ru_RU.UTF-8"}});
    wp::set_system_language("tr");
    EXPECT_EQ(wp::system_language(), "tr");
    // An empty optional lifts the setting; below, reset_statics must do the same.
    wp::set_system_language(std::nullopt);
    EXPECT_EQ(wp::system_language(), "ru");
    wp::set_system_language("tr");
    wp::reset_statics();
    EXPECT_EQ(wp::system_language(), "ru");
}

// Network reachability --------------------------------------------------------------------

// A hand-made interface list, in the form getifaddrs() gives.
class Interfaces {
public:
    // Adds one entry per address, as getifaddrs() does, so an interface with several addresses is
    // added several times under one name. The address text is needed for AF_INET and AF_INET6 and
    // not used for other families. The name is kept as a pointer and must outlive this object.
    Interfaces& add(const char* name, unsigned flags, int family, const char* address = nullptr) {
        Entry& e = entries_.emplace_back();
        e.name = name;
        e.flags = flags;
        // Readers see this through sockaddr as sa_family and pick the address type by it.
        e.address.ss_family = static_cast<sa_family_t>(family);
        if (family == AF_INET)
            inet_pton(AF_INET, address, &reinterpret_cast<sockaddr_in*>(&e.address)->sin_addr);
        if (family == AF_INET6)
            inet_pton(AF_INET6, address, &reinterpret_cast<sockaddr_in6*>(&e.address)->sin6_addr);
        return *this;
    }
    // The entries linked up, first one first (valid until the next add).
    const ifaddrs* list() {
        // Sized in full before linking, since the links point at one another and growing the
        // vector would move them. Fields not filled in below stay null or zero.
        links_.assign(entries_.size(), ifaddrs{});
        for (size_t i = 0; i < entries_.size(); ++i) {
            links_[i].ifa_name = const_cast<char*>(entries_[i].name);
            links_[i].ifa_flags = entries_[i].flags;
            // Points into entries_, so the list owns nothing and must not be given to
            // freeifaddrs().
            links_[i].ifa_addr = reinterpret_cast<sockaddr*>(&entries_[i].address);
            links_[i].ifa_next = i + 1 < entries_.size() ? &links_[i + 1] : nullptr;
        }
        // No entries give a null list, the form an empty linked list takes.
        return links_.empty() ? nullptr : links_.data();
    }

private:
    struct Entry {
        const char* name = nullptr;
        unsigned flags = 0;
        // Large enough for either address family, which is what lets add() write through the
        // sockaddr_in and sockaddr_in6 casts.
        sockaddr_storage address{};
    };
    std::vector<Entry> entries_;
    std::vector<ifaddrs> links_;
};

TEST_F(SystemServices, ReachabilityWantsAnAddressOnAnInterfaceThatIsUp) {
    // Both flags are needed to count as up; two rows below leave out one each.
    constexpr unsigned kUp = IFF_UP | IFF_RUNNING;
    constexpr unsigned kLoop = kUp | IFF_LOOPBACK;
    using R = wp::NetworkReachability;
    // The interfaces are copied in here before list() is called. Links made earlier would still
    // point into the object copied from.
    struct Case {
        const char* what = nullptr;
        Interfaces interfaces;
        R expected = R::NotReachable;
    };
    Case cases[] = {
        {"no interfaces", Interfaces(), R::NotReachable},
        {"only loopback",
         Interfaces().add("lo", kLoop, AF_INET, "127.0.0.1").add("lo", kLoop, AF_INET6, "::1"),
         R::NotReachable},
        {"an IPv4 address", Interfaces().add("eth0", kUp, AF_INET, "192.168.1.20"),
         R::ViaLocalAreaNetwork},
        {"a global IPv6 address", Interfaces().add("wlan0", kUp, AF_INET6, "2001:db8::7"),
         R::ViaLocalAreaNetwork},
        {"up but not running (no cable)", Interfaces().add("eth0", IFF_UP, AF_INET, "10.0.0.5"),
         R::NotReachable},
        {"down", Interfaces().add("eth0", IFF_RUNNING, AF_INET, "10.0.0.5"), R::NotReachable},
        // A running link with no address of its own (no DHCP answer yet) reaches nothing.
        {"a link without an address", Interfaces().add("eth0", kUp, AF_PACKET), R::NotReachable},
        {"only link-local addresses",
         Interfaces()
             .add("eth0", kUp, AF_PACKET)
             .add("eth0", kUp, AF_INET, "169.254.3.4")
             .add("eth0", kUp, AF_INET6, "fe80::1"),
         R::NotReachable},
        {"an address after link-local ones",
         Interfaces()
             .add("lo", kLoop, AF_INET, "127.0.0.1")
             .add("eth0", kUp, AF_INET6, "fe80::1")
             .add("eth0", kUp, AF_INET, "10.0.0.5"),
         R::ViaLocalAreaNetwork},
    };
    // Not const, because list() rebuilds the links inside the object.
    for (Case& c : cases) EXPECT_EQ(wp::reachability_of(c.interfaces.list()), c.expected) << c.what;
}

TEST_F(SystemServices, SetReachabilityAnswersUntilCleared) {
    for (const auto answer :
         {wp::NetworkReachability::NotReachable, wp::NetworkReachability::ViaCarrierDataNetwork,
          wp::NetworkReachability::ViaLocalAreaNetwork}) {
        wp::set_network_reachability(answer);
        EXPECT_EQ(wp::network_reachability(), answer);
    }
    wp::reset_statics();
    // Back to the system's check, whatever this machine's network is.
    ifaddrs* list = nullptr;
    // The list may be used only if the call succeeded, so a failure ends the test.
    ASSERT_EQ(getifaddrs(&list), 0);
    const wp::NetworkReachability system = wp::reachability_of(list);
    freeifaddrs(list);
    // Both answers come from the live system moments apart, so they match as long as its
    // interfaces do not change in between.
    EXPECT_EQ(wp::network_reachability(), system);
}

}  // namespace
