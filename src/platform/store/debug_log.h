// Debug log: the game's only report channel. Players never see it; tests assert on it.
//
// Two kinds of line: ordinary progress lines and error lines. An error line carries the
// marker "[error] " in front of its text, so that readers (and grep) tell them apart.
// Lines go to one sink at a time: stderr by default, stdout in headless runs, a file with
// --log. Tests install a capture that records the lines instead.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace wp {

enum class LogLevel { Info, Error };

struct LogLine {
    LogLevel level;
    std::string text;  // without marker or time prefix
};

// Writes an ordinary line.
void log(std::string_view text);
// Writes an error line.
void log_error(std::string_view text);

// A boolean in log lines: "True" or "False".
inline std::string bool_text(bool value) {
    return value ? "True" : "False";
}

// The marker that precedes the text of an error line in every sink.
inline constexpr std::string_view kErrorMarker = "[error] ";

// A failure that may repeat every frame (a full disk refuses each write) is said once,
// then with its count when that reaches 10, 100, 1,000 and so on, and once more when it
// clears: a failure that lasts the whole run costs a few lines, not thousands.
class RepeatedFailure {
public:
    // Counts one failure. The first is logged as the error line `line`; later ones log
    // `line` followed by " (N times)" when the count reaches a power of ten.
    void failed(std::string_view line);
    // Ends a run of failures: logs the ordinary line `line` (" after N failures" is added)
    // when there was one. True when it logged.
    bool cleared(std::string_view line);
    bool failing() const { return count_ > 0; }
    long count() const { return count_; }

private:
    long count_ = 0;
    long next_report_ = 10;
};

// Sinks ---------------------------------------------------------------------------------

enum class LogSink { Stderr, Stdout, File };
// Sends lines to stderr, stdout or the file at `path` (appended, created if missing; only a
// regular file, opened without blocking). Returns false, keeps the old sink and sets
// `error` when the file cannot be opened.
bool set_log_sink(LogSink sink, const std::string& path = {}, std::string* error = nullptr);
// When set, every line starts with the game time in seconds ("12.000 ").
void set_log_time_source(std::function<double()> game_time);

// Records every line written while it lives, in addition to the sink (quietly by
// default: `echo` keeps printing too). Captures nest; the innermost one records.
class LogCapture {
public:
    explicit LogCapture(bool echo = false);
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogLine>& lines() const { return lines_; }
    // True when some line has exactly this text (and level, if given).
    bool contains(std::string_view text) const;
    bool contains_error(std::string_view text) const;
    // Number of lines with exactly this text.
    int count(std::string_view text) const;
    // True when some error line contains `fragment`.
    bool has_error_containing(std::string_view fragment) const;
    int error_count() const;
    void clear() { lines_.clear(); }

private:
    friend void write_line(LogLevel, std::string_view);
    std::vector<LogLine> lines_;
    LogCapture* outer_;
    bool echo_;
};

}  // namespace wp
