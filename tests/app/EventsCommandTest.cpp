// `wildpaw events`: both journals printed with the file each line came from, the ad-revenue
// summary per network and format, damaged lines skipped with a line each, and bad command
// lines refused.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/services/analytics.h"
#include "platform/services/attribution.h"
#include "support/TempFolder.h"
#include "support/WildpawTool.h"

namespace {

// Drives the command-line tool against journals in a temporary data folder and compares its exit
// code, stdout and stderr with exact text. The journals are either written as raw text through
// Write, which gives control over damaged lines, or produced by the real services, which ties the
// tool to the format they log. Dir() points the tool at that folder, while the second folder goes
// to the helper that runs it.
class EventsCommand : public ::testing::Test {
protected:
    std::string Dir() const { return " --data-dir " + data.path(); }
    void Write(const std::string& name, const std::string& text) const {
        std::ofstream(data.file(name), std::ios::binary) << text;
    }

    TempFolder data, scratch;
};

constexpr const char* kImpression =
    R"({"time":"2026-12-30T10:00:00.000Z","event":"ad_impression","params":{"value":0.5}})";
constexpr const char* kDisplay =
    R"({"time":"2026-12-30T10:00:01.000Z","event":"af_inters_Display","params":{}})";

TEST_F(EventsCommand, PrintsEveryLineWithItsFileAndSkipsDamagedOnes) {
    Write("analytics.jsonl",
          std::string(kImpression) + "\n{\"event\":\n[1,2]\n" + kImpression + "\n");
    // Here the damaged line is an object whose event is a number instead of a string. The last
    // line has no newline at its end and must still be printed.
    Write("attribution.jsonl", std::string(kDisplay) + "\n{\"event\":7}\n" + kDisplay);
    const Outcome r = Wildpaw("events" + Dir(), scratch);
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(r.out, std::string("analytics.jsonl\t") + kImpression + "\nanalytics.jsonl\t" +
                         kImpression + "\nattribution.jsonl\t" + kDisplay +
                         "\nattribution.jsonl\t" + kDisplay + "\n");
    const std::string analytics = data.file("analytics.jsonl");
    const std::string attribution = data.file("attribution.jsonl");
    EXPECT_EQ(r.err, "wildpaw: " + analytics + " line 2 is damaged; skipped\n" +
                         "wildpaw: " + analytics + " line 3 is damaged; skipped\n" +
                         "wildpaw: " + attribution + " line 2 is damaged; skipped\n");

    // --data-dir may also stand before the subcommand.
    EXPECT_EQ(Wildpaw("--data-dir " + data.path() + " events", scratch).out, r.out);
}

TEST_F(EventsCommand, AMissingFolderOrFileReadsAsEmptyAndCreatesNothing) {
    // A name inside the temporary folder that is never created, so the later existence check can
    // tell whether either run made it.
    const std::string missing = data.file("none");
    const Outcome r = Wildpaw("events --data-dir " + missing, scratch);
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "wildpaw: no events in " + missing +
                         "/analytics.jsonl (there is no such file)\nwildpaw: no events in " +
                         missing + "/attribution.jsonl (there is no such file)\n");
    const Outcome summary = Wildpaw("events --summary --data-dir " + missing, scratch);
    EXPECT_EQ(summary.exit_code, 0);
    EXPECT_NE(summary.err.find("no ad-revenue records in " + missing + "/attribution.jsonl"),
              std::string::npos)
        << summary.err;
    EXPECT_FALSE(std::filesystem::exists(missing));

    // A folder where a file should be does not read.
    std::filesystem::create_directory(data.file("analytics.jsonl"));
    // A missing file gives exit code 0, but one that is present and cannot be read as a file gives
    // 1.
    EXPECT_EQ(Wildpaw("events" + Dir(), scratch).exit_code, 1);
}

TEST_F(EventsCommand, SummaryCountsImpressionsAndRevenuePerNetworkAndFormat) {
    {
        // The block ends the service's life before the raw lines are appended and the tool reads
        // the journal.
        wp::AttributionService attribution(data.path());
        auto paid = [&](const std::string& network, const std::string& format, double amount,
                        const std::string& currency = "USD") {
            wp::EventParams params = {{"country", std::string("DE")}};
            // With no format the parameter is left out altogether, and the summary shows "-" in
            // that column.
            if (!format.empty()) params.push_back({"ad_type", format});
            attribution.log_ad_revenue({.network = network,
                                        .mediation_network = "code",
                                        .revenue = {amount, currency},
                                        .params = params});
        };
        // The two INTER payments are split by a REWARDED one, yet must join into one row: 2
        // impressions, 0.001 + 0.002 = 0.003000.
        paid("netA", "INTER", 0.001);
        paid("netA", "REWARDED", 0.02);
        paid("netA", "INTER", 0.002);
        paid("direct", "", 0.0025);
        // A raw tab in the name would add a column to the tab-separated output, so the expected
        // row holds a backslash and a t instead.
        paid("odd\tnet", "INTER", 1, "EUR");
        // Neither of these two events may count: one is not a revenue record, and the other sits
        // in the analytics journal, where its 5.0 must not reach the totals.
        attribution.log_event("af_inters_Display", {{"category", std::string("Interstitial")}});
        wp::AnalyticsService(data.path()).log_event("ad_impression", {{"value", 5.0}});
    }
    std::ofstream(data.file("attribution.jsonl"), std::ios::app)
        << "{\"event\":\"ad_revenue\",\"network\":\"netA\"}\nnot json\n";

    const Outcome r = Wildpaw("events --summary" + Dir(), scratch);
    EXPECT_EQ(r.exit_code, 0) << r.err;
    // Rows come sorted by network and then format, not in logging order: "direct" was logged
    // fourth but is printed first.
    EXPECT_EQ(r.out,
              "network\tformat\timpressions\trevenue\tcurrency\n"
              "direct\t-\t1\t0.002500\tUSD\n"
              "netA\tINTER\t2\t0.003000\tUSD\n"
              "netA\tREWARDED\t1\t0.020000\tUSD\n"
              "odd\\tnet\tINTER\t1\t1.000000\tEUR\n");
    const std::string path = data.file("attribution.jsonl");
    EXPECT_EQ(r.err, "wildpaw: " + path +
                         " line 7 is an ad-revenue record without its revenue; skipped\n"
                         "wildpaw: " +
                         path + " line 8 is damaged; skipped\n");
}

// Each is refused with one line on stderr and exit code 2, before anything is read.
TEST_F(EventsCommand, RefusesBadArguments) {
    for (const char* args : {"events --bogus", "events extra", "events --data-dir ''",
                             "events --data-dir", "events --summary --summary=maybe"}) {
        const Outcome r = Wildpaw(args, scratch);
        EXPECT_EQ(r.exit_code, 2) << args << "\n" << r.err;
        // Counting newlines also rules out a usage text printed after the error.
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << args << "\n" << r.err;
        EXPECT_EQ(r.out, "") << args;
    }
}

}  // namespace
