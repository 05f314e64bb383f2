// `wildpaw events [--summary]`: what the analytics and attribution services recorded in a
// data folder ("analytics.jsonl", "attribution.jsonl").
#pragma once

#include <functional>
#include <iosfwd>
#include <string>

#include <CLI/CLI.hpp>

struct EventsOptions {
    CLI::App* command = nullptr;  // set by AddEventsCommand; parsed() when it was asked for
    bool summary = false;
};

// Adds the `events` subcommand to `app`; `add_data_dir` gives it the --data-dir option.
void AddEventsCommand(CLI::App& app, EventsOptions& options,
                      const std::function<void(CLI::App*)>& add_data_dir);

// Prints every line of both files, each as "FILE<tab>LINE" (analytics first, then
// attribution, each in the order written); with `summary`, instead, one line per ad network,
// ad format and currency of the attribution file's ad-revenue records,
// "NETWORK<tab>FORMAT<tab>IMPRESSIONS<tab>REVENUE<tab>CURRENCY" under a header ("-" for an
// empty or missing network or format). A line that is not a JSON object with a text
// "event" (or an ad-revenue record without its fields) is skipped with one line on `err`.
// Reads only: a missing folder or file is said on `err` and reads as empty. Returns 0, or 1
// when a file exists but cannot be read.
int EventsShow(const std::string& data_dir, bool summary, std::ostream& out, std::ostream& err);
