// The replay file: how a run started and every input event of it (input_journal.h) with
// its frame number, as text a person can read and diff, one item a line ('\n' ends every
// line, single spaces between fields):
//
//   wildpaw-replay 1                  the format
//   version 0.12.0 1a2b3c4d5e6f       the build that recorded it (build_version())
//   seed 3
//   scene StartUp                     the first scene
//   clock 2026-12-30T16:00:38         the local clock at the start
//   utc-offset 3600                   seconds the local time was ahead of UTC
//   ads FILE                          the ad services' behaviour file, when one was given
//   remote-config URL                 when given
//   catalogue-url URL                 when given
//   window 1280x720                   the window size
//   events
//   <frame> key-down|key-up <key>                     PlayerInput keys
//   <frame> pointer-down <x> <y> <w> <h> left|right   window pixels and the window's size
//   <frame> pointer-move|pointer-up|tap <x> <y> <w> <h>
//   <frame> wheel <x> <y> <w> <h> <notches>
//   <frame> pad-move <x> <y>    pad-look <deg/s>    pad-sprint on|off
//   <frame> look <degrees>      zoom <steps>        press <names>
//   <frame> state-down|state-up <key>    state-release-all      KeyState
//   <frame> ad-close|ad-click mediation|direct <ad unit>
//   <frame> end                                       the run's frame count at its end
//
// A frame is the engine's frame count when the input reached the game (it is applied to
// the frame that count starts); frames never decrease. Numbers are written in the shortest
// form that reads back to the same float. A file without "end" is a run that was killed:
// it holds what was flushed (every line is written through at once).
//
// Reading is strict: lines of at most kMaxLine bytes, at most kMaxEvents events, files of
// at most kMaxFileBytes, every field checked (names of letters and digits, numbers finite
// and within ±1e6, window sizes 1..16384, frames up to kMaxReplayFrame); the first fault refuses
// the file with "line N: what".
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/input_journal.h"
#include "platform/system/local_clock.h"

namespace wp {

inline constexpr std::string_view kReplayFormat = "wildpaw-replay 1";
inline constexpr size_t kMaxReplayLine = 512;
inline constexpr size_t kMaxReplayEvents = 2'000'000;
inline constexpr size_t kMaxReplayFileBytes = 64u << 20;
// A day of play at 60 frames a second: a few bytes must not hold a run for months.
inline constexpr uint64_t kMaxReplayFrame = 60ull * 60 * 60 * 24;

struct ReplayHeader {
    std::string version;
    uint64_t seed = 0;
    std::string scene;
    LocalTicks clock = 0;  // whole seconds
    int utc_offset = 0;  // [Units: s] [Limit: within ±86400]
    std::string ads_file;  // empty: not given
    std::string remote_config;  // empty: not given
    std::string catalogue_url;  // empty: not given
    int width = 1280;
    int height = 720;

    bool operator==(const ReplayHeader&) const = default;
};

struct Replay {
    ReplayHeader header;
    std::vector<JournalEvent> events;  // without the end
    bool ended = false;  // the file has its end line
    uint64_t end_frame = 0;  // when ended
};

enum class ReplayRead { Ok, Malformed, OtherVersion };

// The header's lines, up to and including "events". The texts must be single lines.
std::string format_replay_header(const ReplayHeader& header);
// One event's line, with its '\n'.
std::string format_replay_event(const JournalEvent& event);

// Reads `text`. A file of another version than `version` stops at its version line
// (OtherVersion; the rest may be of a format this build does not know). On a fault
// `error` says "line N: what" (or what the version is).
ReplayRead parse_replay(std::string_view text, std::string_view version, Replay* out,
                        std::string* error);
ReplayRead load_replay(const std::string& path, std::string_view version, Replay* out,
                       std::string* error);

// Records a run: writes the header at once and every reported event as it comes, each
// line written through to the file, so a killed run leaves a file up to its last input.
// `frame` gives the frame number of an event. Listens as the input journal while it
// lives; the destructor writes the end line with the frame count then.
class ReplayRecorder : public InputJournal {
public:
    explicit ReplayRecorder(std::function<uint64_t()> frame);
    ~ReplayRecorder() override;
    ReplayRecorder(const ReplayRecorder&) = delete;
    ReplayRecorder& operator=(const ReplayRecorder&) = delete;

    // Creates (or truncates) `path` and writes the header; false with `error` when the
    // file cannot be written.
    bool open(const std::string& path, const ReplayHeader& header, std::string* error);
    void report(JournalEvent event) override;

private:
    void write(const std::string& line);

    std::function<uint64_t()> frame_;
    std::FILE* file_ = nullptr;
    bool failed_ = false;
};

}  // namespace wp
