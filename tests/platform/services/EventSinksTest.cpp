// The analytics and attribution journals: what is logged comes back line by line, the cap
// drops the oldest half, any text stays one valid JSON line, and a failed write is one error
// line without stopping later events.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <regex>

#include "platform/services/analytics.h"
#include "platform/services/attribution.h"
#include "platform/store/debug_log.h"
#include "platform/store/persistent_data.h"
#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using namespace std::string_literals;

// Drives the analytics and attribution services against real files in temporary folders and judges
// them by the journal files and the captured log. An event is queued by a log call and reaches the
// journal on flush or when the service is destroyed, so the tests flush or close a scope before
// they read. The helpers here turn a journal into lines, then parsed objects, then event names.
// Failures are provoked with real file system means: a file in place of a folder, a FIFO, a size
// limit and removed permissions.
std::vector<std::string> ReadLines(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    // A last line without a line end is still returned, which lets a test see a record that was
    // cut short. A file that cannot be opened gives an empty list, not an error.
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Parsing throws on a line that is not valid JSON, so a broken record fails the calling test
// without a check of its own.
std::vector<json> ReadJson(const std::string& path) {
    std::vector<json> out;
    for (const std::string& line : ReadLines(path)) out.push_back(json::parse(line));
    return out;
}

std::vector<std::string> EventNames(const std::string& path) {
    std::vector<std::string> names;
    for (const json& j : ReadJson(path)) names.push_back(j.at("event"));
    return names;
}

TEST(EventSinks, EventsComeBackAsOneLineEachWithTimeNameAndOrderedParameters) {
    TempFolder data;
    wp::LogCapture log;
    {
        wp::AnalyticsService analytics(data.path());
        wp::AttributionService attribution(data.path());
        analytics.log_event("ad_impression", {{"ad_source", std::string("network")},
                                              {"value", 0.0025},
                                              {"count", int64_t{3}},
                                              {"ad_format", std::string("INTER")}});
        analytics.log_event("no_params");
        attribution.log_event("af_inters_Display", {{"category", std::string("Interstitial")},
                                                    {"action", std::string("Display")}});
        // A named record: GCC 12 at -O3 reports a false -Wmaybe-uninitialized for the
        // temporary's nested currency text.
        wp::AdRevenueRecord record;
        record.network = "mediator";
        record.mediation_network = "code";
        record.revenue = {0.5, "USD"};
        record.params = {{"country", std::string("DE")}};
        attribution.log_ad_revenue(record);
        // Only analytics is flushed by hand. The attribution events have to reach their file
        // through the destructor at the end of this scope, so both ways of writing are covered.
        analytics.flush();
        EXPECT_EQ(analytics.path(), data.file("analytics.jsonl"));
    }  // the rest is written when the services go

    const std::vector<std::string> raw = ReadLines(data.file("analytics.jsonl"));
    ASSERT_EQ(raw.size(), 2u);
    const json first = json::parse(raw[0]);
    EXPECT_TRUE(std::regex_match(first.at("time").get<std::string>(),
                                 std::regex(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z)")))
        << first;
    EXPECT_EQ(first.at("event"), "ad_impression");
    // Parameters keep their order and their kinds.
    EXPECT_NE(raw[0].find(R"("params":{"ad_source":"network","value":0.0025,"count":3,)"
                          R"("ad_format":"INTER"})"),
              std::string::npos)
        << raw[0];
    // An event without parameters still carries an empty "params" object, so readers need not
    // handle a missing key.
    EXPECT_EQ(json::parse(raw[1]).at("params"), json::object());

    const std::vector<json> attribution = ReadJson(data.file("attribution.jsonl"));
    ASSERT_EQ(attribution.size(), 2u);
    EXPECT_EQ(attribution[0].at("params"),
              json({{"category", "Interstitial"}, {"action", "Display"}}));
    // The revenue fields belong to ad revenue records alone; a plain event in the same journal
    // does not have them.
    EXPECT_FALSE(attribution[0].contains("revenue"));
    const json& revenue = attribution[1];
    EXPECT_EQ(revenue.at("event"), "ad_revenue");
    EXPECT_EQ(revenue.at("network"), "mediator");
    EXPECT_EQ(revenue.at("mediation_network"), "code");
    EXPECT_EQ(revenue.at("revenue"), json({{"amount", 0.5}, {"currency", "USD"}}));
    EXPECT_EQ(revenue.at("params"), json({{"country", "DE"}}));
    EXPECT_EQ(log.error_count(), 0);
}

TEST(EventSinks, AnEmptyFolderMeansTheDataFolderOfTheRunAndAppendsToWhatIsThere) {
    TempFolder data;
    wp::set_persistent_data_path(data.path());
    {
        // A line cut short by a crash is left alone and does not swallow the next one.
        std::ofstream(data.file("analytics.jsonl")) << R"({"event":"old"})"
                                                    << "\n{\"ev";
        // The stream above is a temporary, closed at the end of its statement, so the unfinished
        // line is on disk before the service starts.
        wp::AnalyticsService analytics;
        analytics.log_event("new");
    }
    const std::vector<std::string> lines = ReadLines(data.file("analytics.jsonl"));
    // The old record, the fragment and the new event make three lines. The fragment had no line
    // end, so one must have been added before "new"; otherwise both would share line two and
    // neither could be parsed.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[1], "{\"ev");
    EXPECT_EQ(json::parse(lines[2]).at("event"), "new");
}

TEST(EventSinks, ALineThatWouldPassTheCapDropsTheOldestHalf) {
    TempFolder data;
    const std::string path = data.file("analytics.jsonl");
    // Adding 100 keeps each name at four characters ("e100" to "e116"), which the equal line
    // lengths below depend on.
    auto name = [](int i) { return "e" + std::to_string(100 + i); };
    // Every line has the same length; the cap holds ten of them.
    const size_t line_size =
        wp::EventSink::format_line({.event = name(0)}, 0).size() + 1;  // with its line end
    wp::LogCapture log;
    {
        // The extra half line puts the cap between ten and eleven lines: 10 lines need 10 ×
        // line_size and fit, an eleventh needs 11 × line_size and does not. A small error in
        // counting bytes therefore does not move the moment of the drop.
        wp::AnalyticsService analytics(data.path(), 10 * line_size + line_size / 2);
        for (int i = 0; i < 10; ++i) analytics.log_event(name(i));
        analytics.flush();
        EXPECT_EQ(ReadLines(path).size(), 10u);
        analytics.log_event(name(10));  // drops e100..e104
        analytics.flush();
        // Ten lines lose their older five, e100 to e104, and the new one is added: six remain,
        // e105 to e110.
        EXPECT_EQ(EventNames(path), (std::vector<std::string>{name(5), name(6), name(7), name(8),
                                                              name(9), name(10)}));
        for (int i = 11; i < 15; ++i) analytics.log_event(name(i));  // full again: 10 lines
        analytics.log_event(name(15));  // drops e105..e109
        analytics.log_event(name(16));
        // A line longer than the whole cap is not recorded, with one error line.
        analytics.log_event(std::string(20 * line_size, 'x'));
        analytics.flush();
    }
    // Four more events fill the file to ten again, e105 to e114. e115 drops e105 to e109, then
    // e116 fits, which leaves the seven names e110 to e116. The oversized event must not have
    // pushed any of them out.
    std::vector<std::string> expected;
    for (int i = 10; i <= 16; ++i) expected.push_back(name(i));
    EXPECT_EQ(EventNames(path), expected);
    EXPECT_LE(fs::file_size(path), 10 * line_size + line_size / 2);
    EXPECT_EQ(log.error_count(), 1);
    EXPECT_TRUE(log.has_error_containing("longer than the cap")) << log.error_count();
    // The crash-safe rewrite leaves nothing else behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(data.path()), fs::directory_iterator()), 1);
}

TEST(EventSinks, OddNamesAndValuesStayOneValidJsonLineEach) {
    struct Case {
        std::string text;
        std::string read_back;  // what a JSON reader makes of it
    };
    // The cases with a NUL need the s suffix, since a plain literal would end at that byte. In the
    // bad UTF-8 case, \xff, \xfe and the lone lead byte \xc3 each come back as one replacement
    // character (EF BF BD), three in all.
    const std::vector<Case> cases = {
        {"plain", "plain"},
        {"quote \" and backslash \\", "quote \" and backslash \\"},
        {"new\nline, tab\t, return\r", "new\nline, tab\t, return\r"},
        {"nul \0 and \x01 \x1f \x7f"s, "nul \0 and \x01 \x1f \x7f"s},
        {"\xc3\xbc \xe4\xb8\xad \xf0\x9f\x90\xba", "\xc3\xbc \xe4\xb8\xad \xf0\x9f\x90\xba"},
        {"bad \xff\xfe utf-8 \xc3", "bad \xef\xbf\xbd\xef\xbf\xbd utf-8 \xef\xbf\xbd"},
        {"", ""},
    };
    TempFolder data;
    {
        wp::AnalyticsService analytics(data.path());
        // The same text serves as event name, parameter key and parameter value, so escaping is
        // checked in all three places.
        for (const Case& c : cases) analytics.log_event(c.text, {{c.text, c.text}});
        // JSON has no NaN or infinity, so both are read back as null. 9007199254740993 is 2^53 +
        // 1, which a double cannot hold: it survives only if integers are written as integers.
        analytics.log_event("numbers", {{"nan", std::nan("")},
                                        {"inf", INFINITY},
                                        {"big", int64_t{9007199254740993}},
                                        {"small", 1e-300}});
    }
    const std::vector<json> lines = ReadJson(data.file("analytics.jsonl"));
    ASSERT_EQ(lines.size(), cases.size() + 1);
    for (size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(lines[i].at("event"), cases[i].read_back) << i;
        EXPECT_EQ(lines[i].at("params").at(cases[i].read_back), cases[i].read_back) << i;
    }
    const json& numbers = lines.back().at("params");
    EXPECT_TRUE(numbers.at("nan").is_null());
    EXPECT_TRUE(numbers.at("inf").is_null());
    EXPECT_EQ(numbers.at("big").get<int64_t>(), 9007199254740993);
    EXPECT_EQ(numbers.at("small").get<double>(), 1e-300);
}

TEST(EventSinks, AFailedWriteIsOneErrorLineAndLaterEventsAreStillRecorded) {
    TempFolder scratch;
    const std::string folder = scratch.file("data");
    // With a regular file at the folder's path, neither the folder nor a journal inside it can be
    // created, and this holds for root too.
    std::ofstream(folder) << "a file where the folder should be";
    wp::LogCapture log;
    wp::AttributionService attribution(folder);
    attribution.log_event("lost");
    attribution.flush();
    EXPECT_EQ(log.error_count(), 1);
    EXPECT_TRUE(log.has_error_containing("1 event not recorded")) << log.lines().front().text;
    EXPECT_TRUE(log.has_error_containing(folder)) << log.lines().front().text;

    // Once the folder can be written, play goes on and so do the events.
    fs::remove(folder);
    fs::create_directory(folder);
    attribution.log_event("kept");
    attribution.flush();
    EXPECT_EQ(EventNames(folder + "/attribution.jsonl"), std::vector<std::string>{"kept"});
    // The count stays at 1: the message about recording again is logged, but not as an error.
    // "lost" is not written later either, as only "kept" is in the journal.
    EXPECT_EQ(log.error_count(), 1);
    EXPECT_TRUE(
        log.contains(folder + "/attribution.jsonl: events are recorded again after 1 failure"));
}

// A disk that stays full fails every batch: said once, then with a count, not once each.
TEST(EventSinks, FailuresInARowAreSaidOnceThenWithACount) {
    TempFolder scratch;
    const std::string folder = scratch.file("data");
    std::ofstream(folder) << "a file where the folder should be";
    wp::LogCapture log;
    wp::AttributionService attribution(folder);
    for (int i = 0; i < 12; ++i) {
        attribution.log_event("lost");
        // Flushing in each turn makes every event a failed batch of its own. Twelve failures give
        // two error lines, one for the first and one carrying the count of 10.
        attribution.flush();
    }
    EXPECT_EQ(log.error_count(), 2);
    EXPECT_TRUE(log.has_error_containing("1 event not recorded")) << log.lines().front().text;
    EXPECT_TRUE(log.has_error_containing(" (10 times)")) << log.lines().back().text;
}

// A FIFO would take lines until its buffer fills and then hold the writer and the run's
// exit for good; it is refused at once and left where it is.
TEST(EventSinks, AJournalThatIsNotARegularFileIsRefusedWithOneLine) {
    TempFolder data;
    const std::string path = data.file("attribution.jsonl");
    // Nothing reads from this FIFO, so an ordinary blocking open for writing would wait for a
    // reader and the flush below would never return.
    ASSERT_EQ(mkfifo(path.c_str(), 0644), 0);
    wp::LogCapture log;
    wp::AttributionService attribution(data.path());
    attribution.log_event("lost");
    attribution.flush();
    EXPECT_EQ(log.error_count(), 1);
    EXPECT_TRUE(log.has_error_containing("cannot open " + path + ": not a regular file (a FIFO)"))
        << (log.lines().empty() ? "" : log.lines().front().text);
    EXPECT_EQ(fs::status(path).type(), fs::file_type::fifo);
}

TEST(EventSinks, ADataFolderRemovedDuringPlayIsMadeAgainByTheNextEvent) {
    TempFolder scratch;
    const std::string folder = scratch.file("data");
    wp::LogCapture log;
    wp::AttributionService attribution(folder);
    attribution.log_event("before");
    attribution.flush();
    fs::remove_all(folder);
    attribution.log_event("after");
    attribution.flush();
    // The first record went with the removed folder; the next write has to create both folder and
    // journal anew, and does so without an error.
    EXPECT_EQ(EventNames(folder + "/attribution.jsonl"), std::vector<std::string>{"after"});
    EXPECT_EQ(log.error_count(), 0);
}

TEST(EventSinks, AnAppendCutShortLeavesNoPartOfItsLineBehind) {
    // A file size limit makes the kernel cut the write short and then refuse it (EFBIG),
    // which works even for root.
    TempFolder data;
    const std::string path = data.file("analytics.jsonl");
    wp::LogCapture log;
    wp::AnalyticsService analytics(data.path());
    analytics.log_event("first");
    analytics.flush();
    const auto size = static_cast<rlim_t>(fs::file_size(path));

    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit small = saved;
    // The soft limit leaves room for 16 more bytes, while the next record has a 200 character
    // value, so its write can only be partly done. The hard limit stays as it was, which lets the
    // process raise the soft one again.
    small.rlim_cur = size + 16;
    // SIGXFSZ ends the process by default. Ignored, it lets the write return EFBIG instead.
    auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    analytics.log_event("cut short", {{"text", std::string(200, 'x')}});
    analytics.flush();
    // The limit holds for the whole process, so it is lifted before the checks, but only after the
    // flush has run into it.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, old_handler);

    EXPECT_EQ(log.error_count(), 1);
    EXPECT_TRUE(log.has_error_containing("File too large"));
    // The exact old size shows that the bytes which did fit were taken away again; left behind,
    // they would spoil the line of the next event.
    EXPECT_EQ(fs::file_size(path), size);
    analytics.log_event("after");
    analytics.flush();
    EXPECT_EQ(EventNames(path), (std::vector<std::string>{"first", "after"}));
}

TEST(EventSinks, AReadOnlyFolderRefusesAppendsAndTheCappedRewrite) {
    if (geteuid() == 0) GTEST_SKIP() << "root ignores folder and file permissions";
    TempFolder data;
    const std::string path = data.file("analytics.jsonl");
    const size_t line_size = wp::EventSink::format_line({.event = "e"}, 0).size() + 1;
    wp::LogCapture log;
    wp::AnalyticsService analytics(data.path(), 2 * line_size);
    analytics.log_event("e");
    analytics.flush();
    fs::permissions(path, fs::perms::owner_read);
    fs::permissions(data.path(), fs::perms::owner_read | fs::perms::owner_exec);
    analytics.log_event("e");  // an append
    analytics.log_event("e");  // past the cap: a rewrite
    analytics.flush();
    // Entries can only be removed from a folder that is writable, so the rights are given back
    // before the temporary folder goes out of scope.
    fs::permissions(data.path(), fs::perms::owner_all);
    EXPECT_EQ(log.error_count(), 2);
    EXPECT_TRUE(log.has_error_containing("Permission denied"));
    // Both refused writes, the append and the rewrite, leave the first record as it was.
    EXPECT_EQ(ReadLines(path).size(), 1u);
}

}  // namespace
