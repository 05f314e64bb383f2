#include "platform/store/debug_log.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include <unistd.h>

#include "platform/store/regular_file.h"

namespace wp {
namespace {

struct LogState {
    std::FILE* out = stderr;
    bool owns_file = false;
    std::string path;  // of the file when owns_file
    std::function<double()> game_time;
    LogCapture* capture = nullptr;

    ~LogState() {
        if (owns_file) std::fclose(out);
    }
};

LogState& state() {
    static LogState s;
    return s;
}

}  // namespace

void write_line(LogLevel level, std::string_view text) {
    LogState& s = state();
    if (s.capture != nullptr) {
        s.capture->lines_.push_back({level, std::string(text)});
        if (!s.capture->echo_) return;
    }
    std::string line;
    line.reserve(text.size() + 24);
    if (s.game_time) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.3f ", s.game_time());
        line += buf;
    }
    if (level == LogLevel::Error) line += kErrorMarker;
    line += text;
    line += '\n';
    const bool written = std::fwrite(line.data(), 1, line.size(), s.out) == line.size();
    // Every line is flushed, to a file or a pipe as much as to a terminal: a run that is
    // killed or crashes still leaves every line it wrote, and those are the ones that matter.
    const bool flushed = std::fflush(s.out) == 0;
    if ((!written || !flushed) && s.out != stderr) {
        // A log file that takes no more (a full or read-only disk, the file-size limit) or a
        // stdout nobody reads any more (`| head`) would swallow every line from here on: the
        // log goes on on stderr, after one line that says why.
        const int err = errno;
        const std::string where = s.owns_file ? "the log file " + s.path : "the log to stdout";
        if (s.owns_file) std::fclose(s.out);
        s.out = stderr;
        s.owns_file = false;
        const std::string note = std::string(kErrorMarker) + "cannot write " + where + ": " +
                                 std::strerror(err) + "; the log goes on here\n";
        std::fwrite(note.data(), 1, note.size(), stderr);
        std::fwrite(line.data(), 1, line.size(), stderr);
        std::fflush(stderr);
    }
}

void log(std::string_view text) {
    write_line(LogLevel::Info, text);
}
void log_error(std::string_view text) {
    write_line(LogLevel::Error, text);
}

bool set_log_sink(LogSink sink, const std::string& path, std::string* error) {
    LogState& s = state();
    std::FILE* next = sink == LogSink::Stdout ? stdout : stderr;
    bool owns = false;
    if (sink == LogSink::File) {
        // Only a regular file: a FIFO would hold the run at its first line, a device would
        // take the log's bytes as its own.
        std::string why;
        const int fd = open_regular_output(path, true, &why);
        next = fd >= 0 ? ::fdopen(fd, "a") : nullptr;
        if (next == nullptr) {
            if (fd >= 0) ::close(fd);
            if (error != nullptr)
                *error = fd >= 0 ? "cannot write " + path + ": " + std::strerror(errno) : why;
            return false;
        }
        owns = true;
    }
    if (s.owns_file) std::fclose(s.out);
    s.out = next;
    s.owns_file = owns;
    s.path = owns ? path : std::string();
    return true;
}

void set_log_time_source(std::function<double()> game_time) {
    state().game_time = std::move(game_time);
}

LogCapture::LogCapture(bool echo) : outer_(state().capture), echo_(echo) {
    state().capture = this;
}

LogCapture::~LogCapture() {
    state().capture = outer_;
}

bool LogCapture::contains(std::string_view text) const {
    return count(text) > 0;
}

bool LogCapture::contains_error(std::string_view text) const {
    for (const LogLine& l : lines_)
        if (l.level == LogLevel::Error && l.text == text) return true;
    return false;
}

int LogCapture::count(std::string_view text) const {
    int n = 0;
    for (const LogLine& l : lines_)
        if (l.text == text) ++n;
    return n;
}

bool LogCapture::has_error_containing(std::string_view fragment) const {
    for (const LogLine& l : lines_)
        if (l.level == LogLevel::Error && l.text.find(fragment) != std::string::npos) return true;
    return false;
}

int LogCapture::error_count() const {
    int n = 0;
    for (const LogLine& l : lines_)
        if (l.level == LogLevel::Error) ++n;
    return n;
}

void RepeatedFailure::failed(std::string_view line) {
    ++count_;
    if (count_ == 1) {
        log_error(line);
    } else if (count_ == next_report_) {
        log_error(std::string(line) + " (" + std::to_string(count_) + " times)");
        next_report_ *= 10;
    }
}

bool RepeatedFailure::cleared(std::string_view line) {
    if (count_ == 0) return false;
    log(std::string(line) + " after " + std::to_string(count_) +
        (count_ == 1 ? " failure" : " failures"));
    count_ = 0;
    next_report_ = 10;
    return true;
}

}  // namespace wp
