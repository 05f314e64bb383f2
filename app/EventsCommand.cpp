/*
 * Reads the line-based JSON files of the two services and prints them raw or as totals. Both modes
 * go through ForEachEvent, which checks each line and hands the good ones to a callback, so
 * damaged lines are treated alike. The raw mode copies the text unchanged; the summary reads only
 * the attribution file, adds up its ad-revenue records in a sorted map and prints the table at the
 * end. Problems go to the error stream, which keeps the output fit for piping.
 */
#include "app/EventsCommand.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <ostream>
#include <sstream>
#include <tuple>

#include <nlohmann/json.hpp>

#include "platform/services/analytics.h"
#include "platform/services/attribution.h"
#include "platform/store/atomic_file.h"

namespace {

using nlohmann::json;

// Calls `line` with each readable event line of the file at `path` and its text. Damaged
// lines are reported on `err` and skipped. False when the file exists but does not read.
bool ForEachEvent(const std::string& path, std::ostream& err,
                  const std::function<void(const json&, const std::string&, int)>& line) {
    std::error_code ignored;
    // A missing file counts as an empty one, so this returns true and leaves the exit code at 0.
    if (!std::filesystem::exists(path, ignored)) {
        err << "wildpaw: no events in " << path << " (there is no such file)\n";
        return true;
    }
    // The name exists but may be a folder, which has to be told apart from a file without events.
    if (!wp::file_exists(path)) {
        err << "wildpaw: cannot read " << path << ": not a file\n";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        err << "wildpaw: cannot read " << path << ": " << std::strerror(errno) << "\n";
        return false;
    }
    int number = 0;
    for (std::string text; std::getline(in, text);) {
        ++number;
        // With exceptions turned off, a bad line gives a discarded value instead of ending the
        // loop. A blank line is discarded too, and still counts in the numbering.
        json event = json::parse(text, nullptr, false);
        // The order matters: the key may be looked up only once the value is known to be an object
        // that has it.
        if (event.is_discarded() || !event.is_object() || !event.contains("event") ||
            !event["event"].is_string()) {
            err << "wildpaw: " << path << " line " << number << " is damaged; skipped\n";
            continue;
        }
        line(event, text, number);
    }
    // The end of the file also stops getline, but only a real read error sets the bad bit.
    if (in.bad()) {
        err << "wildpaw: cannot read " << path << " past line " << number << "\n";
        return false;
    }
    return true;
}

// The text at `key` for a tab-separated column: escaped as in JSON (so a tab or a line end
// in it cannot break the columns), without the quotes; "-" when empty or missing.
std::string TextOr(const json& object, const char* key) {
    if (!object.is_object() || !object.contains(key) || !object[key].is_string()) return "-";
    // Invalid UTF-8 is replaced, where the default handler would throw.
    const std::string text = object[key].dump(-1, ' ', false, json::error_handler_t::replace);
    // The dump includes both quotes, so an empty text has size 2. The text a, tab, b dumps as 6
    // characters, of which the middle 4 are kept, the tab written as \t.
    return text.size() <= 2 ? "-" : text.substr(1, text.size() - 2);
}

struct Totals {
    int impressions = 0;
    double revenue = 0;
};

}  // namespace

void AddEventsCommand(CLI::App& app, EventsOptions& options,
                      const std::function<void(CLI::App*)>& add_data_dir) {
    options.command =
        app.add_subcommand("events", "Print what the analytics and attribution services recorded");
    options.command->add_flag("--summary", options.summary,
                              "Impressions and revenue per ad network and format instead");
    add_data_dir(options.command);
}

int EventsShow(const std::string& data_dir, bool summary, std::ostream& out, std::ostream& err) {
    const std::string folder = data_dir + "/";
    if (!summary) {
        bool ok = true;
        for (const char* name :
             {wp::AnalyticsService::kFileName, wp::AttributionService::kFileName}) {
            // The call stands left of && so that the second file is still printed after the first
            // one failed.
            ok = ForEachEvent(folder + name, err,
                              [&](const json&, const std::string& text, int) {
                                  out << name << '\t' << text << '\n';
                              }) &&
                 ok;
        }
        return ok ? 0 : 1;
    }

    // Network, format, currency.
    std::map<std::tuple<std::string, std::string, std::string>, Totals> totals;
    const std::string path = folder + wp::AttributionService::kFileName;
    const bool ok = ForEachEvent(path, err, [&](const json& event, const std::string&, int number) {
        if (event["event"] != wp::AttributionService::kAdRevenueEvent) return;
        // A missing key gives a null value, which the is_object() test then rejects.
        const json revenue = event.value("revenue", json());
        if (!revenue.is_object() || !revenue.contains("amount") || !revenue["amount"].is_number() ||
            !revenue.contains("currency") || !revenue["currency"].is_string()) {
            err << "wildpaw: " << path << " line " << number
                << " is an ad-revenue record without its revenue; skipped\n";
            return;
        }
        // The currency is part of the key because amounts in different currencies cannot be added.
        // Two records of 0.01 and 0.02 that agree in all three fields become one row with 2
        // impressions and 0.030000.
        Totals& t =
            totals[{TextOr(event, "network"), TextOr(event.value("params", json()), "ad_type"),
                    TextOr(revenue, "currency")}];
        ++t.impressions;
        t.revenue += revenue["amount"].get<double>();
    });
    // No header is printed without rows; a file that reads but holds no such record still returns
    // 0.
    if (totals.empty()) {
        err << "wildpaw: no ad-revenue records in " << path << "\n";
        return ok ? 0 : 1;
    }
    out << "network\tformat\timpressions\trevenue\tcurrency\n";
    for (const auto& [key, t] : totals) {
        // A stream of its own leaves the caller's formatting alone. Fixed notation keeps tiny sums
        // plain: 0.000004 would otherwise come out as 4e-06.
        std::ostringstream amount;
        amount.setf(std::ios::fixed);
        amount.precision(6);
        amount << t.revenue;
        out << std::get<0>(key) << '\t' << std::get<1>(key) << '\t' << t.impressions << '\t'
            << amount.str() << '\t' << std::get<2>(key) << '\n';
    }
    return ok ? 0 : 1;
}
