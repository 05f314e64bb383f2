/*
 * Passes event lines from the caller to a writer thread through a queue guarded by a mutex. append
 * formats a line, starts the thread when needed and queues the line; run_writer takes the whole
 * queue at once and works on the disk with the mutex released. Lines that fit go through
 * write_batch, and a line that would pass the cap goes through rewrite_keeping_newest. Errors
 * travel back the other way: the writer leaves them in failures_, and report_failures logs them on
 * the caller's thread.
 */
#include "platform/services/event_sink.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstring>
#include <ctime>

#include <nlohmann/json.hpp>

#include "platform/store/atomic_file.h"
#include "platform/store/data_folder.h"
#include "platform/store/debug_log.h"
#include "platform/store/persistent_data.h"
#include "platform/store/regular_file.h"

namespace wp {

namespace {

using Json = nlohmann::ordered_json;

// Splits the time into whole seconds for the calendar and a rest for the last three digits: 1500
// gives "1970-01-01T00:00:01.500Z".
std::string utc_stamp(int64_t unix_ms) {
    const auto seconds = static_cast<time_t>(unix_ms / 1000);
    tm parts{};
    gmtime_r(&seconds, &parts);
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", parts.tm_year + 1900,
                  parts.tm_mon + 1, parts.tm_mday, parts.tm_hour, parts.tm_min, parts.tm_sec,
                  static_cast<int>(unix_ms % 1000));
    return text;
}

Json number(double value) {
    return std::isfinite(value) ? Json(value) : Json(nullptr);
}

// Reads errno, so call it right after the failed step, before a close or truncate can change the
// value.
std::string system_error(const std::string& step, const std::string& path) {
    return step + " " + path + ": " + std::strerror(errno);
}

// One write may take only part of the data: if 60 of 100 bytes go out, the next turn offers the
// remaining 40.
bool write_all(int fd, const char* data, size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        // A file that takes nothing more cannot grow: the disk is full.
        if (n == 0) errno = ENOSPC;
        if (n <= 0) return false;
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

EventSink::EventSink(std::string file_name, std::string folder, size_t cap)
    : file_name_(std::move(file_name)), cap_(cap), folder_(std::move(folder)) {}

EventSink::~EventSink() {
    {
        // Setting the flag under the mutex keeps the writer from missing the wake between testing
        // its condition and going to sleep.
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    // The thread uses this object's members, so it must end before they are destroyed. Without a
    // started writer there is nothing to join.
    if (writer_.joinable()) writer_.join();
    report_failures();
}

// The ordered JSON type keeps fields in the order they are assigned here. A parameter name given
// twice yields one field, in the first one's place with the last one's value.
std::string EventSink::format_line(const EventRecord& record, int64_t unix_ms) {
    Json line;
    line["time"] = utc_stamp(unix_ms);
    line["event"] = record.event;
    if (record.revenue) {
        line["network"] = record.network;
        line["mediation_network"] = record.mediation_network;
        line["revenue"] = {{"amount", number(record.revenue->amount)},
                           {"currency", record.revenue->currency}};
    }
    Json params = Json::object();
    for (const EventParam& p : record.params) {
        if (const auto* text = std::get_if<std::string>(&p.value))
            params[p.name] = *text;
        else if (const auto* integer = std::get_if<int64_t>(&p.value))
            params[p.name] = *integer;
        else
            params[p.name] = number(std::get<double>(p.value));
    }
    line["params"] = std::move(params);
    // Names and texts come from ad networks and the game alike: whatever their bytes, the
    // line stays one valid JSON line.
    return line.dump(-1, ' ', false, Json::error_handler_t::replace);
}

void EventSink::append(const EventRecord& record) {
    report_failures();
    const auto now =
        std::chrono::time_point_cast<std::chrono::milliseconds>(std::chrono::system_clock::now());
    // Formatting happens before the mutex is taken, so the writer is not held up by it. The line
    // end is part of the queued text, which lets the writer simply join lines together.
    std::string line = format_line(record, now.time_since_epoch().count()) + "\n";
    {
        std::lock_guard lock(mutex_);
        // A joinable thread doubles as the "started" flag. The folder is settled before the thread
        // starts, which is why the writer may read folder_ without the mutex. If no folder is
        // known, the next append looks again.
        if (!writer_.joinable()) {
            if (folder_.empty()) folder_ = persistent_data_path();
            if (folder_.empty()) {
                failures_.push_back("event \"" + record.event + "\" not recorded in " + file_name_ +
                                    ": no data folder is set");
            } else {
                writer_ = std::thread([this] { run_writer(); });
            }
        }
        // Without a writer nothing would empty the queue and flush would wait forever, so the line
        // is dropped.
        if (writer_.joinable()) queue_.push_back(std::move(line));
    }
    wake_.notify_one();
    // Reports a missing folder during this same call instead of at the next one.
    report_failures();
}

void EventSink::flush() {
    {
        std::unique_lock lock(mutex_);
        // An empty queue is not enough: the writer empties it before writing, and writing_ covers
        // that time. With no writer started, both conditions hold and this returns at once.
        idle_.wait(lock, [this] { return queue_.empty() && !writing_; });
    }
    report_failures();
}

std::string EventSink::path() const {
    std::lock_guard lock(mutex_);
    return folder_.empty() ? std::string() : folder_ + "/" + file_name_;
}

void EventSink::report_failures() {
    std::vector<std::string> failures;
    bool written = false;
    std::string path;
    {
        std::lock_guard lock(mutex_);
        // Takes the messages out under the mutex and logs them after releasing it, so logging
        // never holds up the writer.
        failures.swap(failures_);
        written = last_batch_written_;
        path = folder_ + "/" + file_name_;
    }
    for (const std::string& f : failures) failing_.failed(f);
    // Comes after the failures, so a failed batch followed by a good one is told in that order.
    // The flag is not reset here: `cleared` is called at each report until a batch fails.
    if (written) failing_.cleared(path + ": events are recorded again");
}

void EventSink::run_writer() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stop_ || !queue_.empty(); });
        // The queue is tested rather than stop_, so lines queued before the stop are still
        // written.
        if (queue_.empty()) return;  // stop asked and nothing left to write
        std::deque<std::string> batch;
        batch.swap(queue_);
        // Must be set before the mutex is released, or flush could see an empty queue while this
        // batch is still in memory.
        writing_ = true;
        lock.unlock();

        // Consecutive lines that fit go out in one append; a line that would pass the
        // cap first rewrites the file without its oldest half.
        std::vector<std::string> errors;
        std::string pending;
        size_t pending_lines = 0;
        auto write_pending = [&] {
            std::string error;
            if (!pending.empty() && !write_batch(pending, error))
                errors.push_back(std::to_string(pending_lines) +
                                 (pending_lines == 1 ? " event" : " events") +
                                 " not recorded: " + error);
            pending.clear();
            pending_lines = 0;
        };
        for (const std::string& line : batch) {
            // Read anew for each line, because write_pending and the rewrite both change size_.
            const size_t size = size_.value_or(0);
            // Reaching the cap exactly is allowed. With a cap of 1000, a file of 700 and 200 bytes
            // pending, a line of 100 still fits, while one of 101 causes a rewrite.
            if (size_ && size + pending.size() + line.size() > cap_) {
                // The waiting lines are older than this one, so they must be in the file before
                // the rewrite reads it; otherwise they would land after it.
                write_pending();
                std::string error;
                if (!rewrite_keeping_newest(line, error))
                    errors.push_back("1 event not recorded: " + error);
            } else {
                pending += line;
                ++pending_lines;
                // The size is learnt by the first append; a file already past the cap is
                // cut down at the line after.
                if (!size_) write_pending();
            }
        }
        write_pending();

        lock.lock();
        // True only if no line of the batch was lost; one failed append or rewrite makes it false.
        last_batch_written_ = errors.empty();
        for (std::string& e : errors) failures_.push_back(std::move(e));
        writing_ = false;
        // If more lines arrived meanwhile, the loop takes them next and the waiting flush stays
        // asleep.
        if (queue_.empty()) idle_.notify_all();
    }
}

bool EventSink::write_batch(const std::string& lines, std::string& error) {
    const std::string path = folder_ + "/" + file_name_;
    // Also after the first write: a data folder removed during play is made again.
    if (!ensure_folder(folder_, &error)) return false;
    // Without blocking, and only into a regular file: a FIFO here would take lines until
    // its buffer fills, then hold the writer (and the run's exit) for good.
    const int fd = open_regular_with(path, O_RDWR | O_APPEND | O_CREAT, &error);
    if (fd < 0) return false;
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        error = system_error("cannot read the size of", path);
        ::close(fd);
        return false;
    }
    const auto before = static_cast<size_t>(info.st_size);
    // A line cut short by a crash must not swallow the next one.
    std::string bytes;
    // An empty file has no last byte to look at, and its first line needs no line end before it.
    if (before > 0) {
        char last = '\n';
        if (::pread(fd, &last, 1, info.st_size - 1) == 1 && last != '\n') bytes = "\n";
    }
    bytes += lines;
    if (!write_all(fd, bytes.data(), bytes.size())) {
        error = system_error("cannot write", path);
        // Leave no partial line behind; when even that fails, the next append starts on a
        // new line and the reader skips the damaged one.
        const int cut = ::ftruncate(fd, info.st_size);
        static_cast<void>(cut);
        ::close(fd);
        size_ = before;
        return false;
    }
    ::close(fd);
    // Counts the added line end too, so that the cap test works with the file's real length.
    size_ = before + bytes.size();
    return true;
}

bool EventSink::rewrite_keeping_newest(const std::string& line, std::string& error) {
    const std::string path = folder_ + "/" + file_name_;
    // Such a line would not fit even in an empty file. Refusing it before reading anything keeps
    // the older lines from being dropped for nothing.
    if (line.size() > cap_) {
        error = "a line of " + std::to_string(line.size()) + " bytes is longer than the cap of " +
                path + " (" + std::to_string(cap_) + " bytes)";
        return false;
    }
    std::vector<uint8_t> content;
    // A missing file counts as an empty one, and the new line becomes its whole content.
    if (file_exists(path) && !read_file(path, content, &error)) return false;

    // These views point into `content`, which must stay unchanged until the new text is built.
    std::vector<std::string_view> lines;
    const std::string_view all(reinterpret_cast<const char*>(content.data()), content.size());
    for (size_t start = 0; start < all.size();) {
        size_t end = all.find('\n', start);
        if (end == std::string_view::npos) end = all.size();
        // Skips blank lines; a last line without a line end is kept and gets one below.
        if (end > start) lines.push_back(all.substr(start, end - start));
        start = end + 1;
    }
    size_t first = 0;
    size_t kept = all.size();
    do {
        // Rounding up drops at least one line per pass while some are left, so the loop ends. Of 5
        // lines, the passes drop 3, then 1, then 1; with none left, the new line fits because of
        // the check at the top.
        first += (lines.size() - first + 1) / 2;
        kept = 0;
        for (size_t i = first; i < lines.size(); ++i) kept += lines[i].size() + 1;
    } while (kept + line.size() > cap_ && first < lines.size());

    std::string bytes;
    bytes.reserve(kept + line.size());
    for (size_t i = first; i < lines.size(); ++i) {
        bytes += lines[i];
        bytes += '\n';
    }
    bytes += line;
    const WriteResult written = write_file_atomic(
        path, std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
    if (!written) {
        error = written.error;
        return false;
    }
    size_ = bytes.size();
    return true;
}

}  // namespace wp
