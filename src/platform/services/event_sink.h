// An append-only journal of events, one JSON line each, in a file of the data folder.
//
// The analytics and attribution services write every event they would send through one
// of these, so that a person can audit what would leave the game. A line reads
//   {"time":"2026-12-30T11:13:00.123Z","event":"NAME","params":{"k":"text","n":3,"x":0.5}}
// plus, for ad-revenue records, "network", "mediation_network" and
// "revenue":{"amount":0.0025,"currency":"USD"} before "params". The time is the wall clock
// in UTC (what a real service stamps its events with), in milliseconds. Parameters keep the
// order they were given in. Texts are escaped as JSON; bytes that are not UTF-8 become
// U+FFFD, and a number that is not finite (NaN, infinity) is written as null.
//
// Size: the file is kept under a cap. When a line would take it past the cap, the oldest
// half of its lines is dropped (again, until the line fits) and the file is rewritten
// crash-safely; a single line longer than the cap is not recorded.
//
// Threads: lines are formatted on the caller's thread and written by a writer thread of
// the sink, so a slow disk never holds up a frame. A write that fails loses that batch of
// lines; the failure is reported as one error line in the debug log, on the caller's thread
// at its next call (append, flush, or the sink's destruction), since the debug log belongs
// to the main thread. Failures in a row (a full disk fails every batch) are said once,
// then with their count at 10, 100, 1,000..., and once more when a batch is written again.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <variant>
#include <vector>

#include "platform/store/debug_log.h"

namespace wp {

// One named parameter of an event: text, integer or floating-point.
struct EventParam {
    std::string name;
    std::variant<std::string, int64_t, double> value;
};
using EventParams = std::vector<EventParam>;

// Revenue as attribution services take it: an amount in units of a currency.
struct EventRevenue {
    double amount = 0;  // [Units: currency units]
    std::string currency{};  // ISO 4217 code, e.g. "USD"
};

// What one line holds besides its time.
struct EventRecord {
    std::string event{};
    EventParams params{};
    // Ad-revenue records only: the network that served the impression, the attribution
    // code of the side that mediated it, and the revenue.
    std::string network{};
    std::string mediation_network{};
    std::optional<EventRevenue> revenue{};
};

// The default cap of each journal. [Units: bytes]
inline constexpr size_t kEventJournalCap = size_t{1} << 20;

class EventSink {
public:
    // Writes to the file `file_name` in `folder`; an empty `folder` means the persistent
    // data folder of the run, looked up at the first write. `cap` [Units: bytes] [Limit: > 0]
    explicit EventSink(std::string file_name, std::string folder = {},
                       size_t cap = kEventJournalCap);
    // Writes what is queued, then stops the writer thread.
    ~EventSink();
    EventSink(const EventSink&) = delete;
    EventSink& operator=(const EventSink&) = delete;

    // Queues one line for `record`, stamped now; returns at once.
    void append(const EventRecord& record);
    // Waits until every queued line is written (or has failed), then reports failures.
    void flush();

    // The file's path, once known (after the first append).
    std::string path() const;
    const std::string& file_name() const { return file_name_; }

    // The line `record` becomes at `unix_ms` (milliseconds since 1970 UTC), without the
    // line end.
    static std::string format_line(const EventRecord& record, int64_t unix_ms);

private:
    void run_writer();
    // Writer thread: writes `lines` (each with its line end); false and `error` on failure.
    bool write_batch(const std::string& lines, std::string& error);
    bool rewrite_keeping_newest(const std::string& line, std::string& error);
    void report_failures();

    const std::string file_name_;
    const size_t cap_;

    mutable std::mutex mutex_;
    std::condition_variable wake_;  // writer: lines queued or stop asked
    std::condition_variable idle_;  // flush: queue drained
    std::string folder_;  // guarded by mutex_ until the writer starts
    std::deque<std::string> queue_;
    bool writing_ = false;
    bool stop_ = false;
    std::vector<std::string> failures_;
    bool last_batch_written_ = false;  // the writer's newest batch went out whole
    std::thread writer_;  // started at the first append

    // Writer thread only.
    std::optional<size_t> size_;  // the file's size as last written; unknown until then

    // Main thread only: a disk that stays full fails every batch, said once with a count.
    RepeatedFailure failing_;
};

}  // namespace wp
