// --record FILE and --replay FILE: a run's input written down as it goes, and played back
// into a fresh run so that it ends with the same debug log, save file and settings
// (src/platform/input/replay_file.h has the file, input_journal.h what is in it).
//
// A recorded run and its replay differ in nothing the game reads:
//   - the start comes from the file: the seed, the first scene, the ads file, the remote
//     and catalogue addresses, and the local clock, which in both runs moves with the
//     engine's real time (frames × 1/60 s), not the wall clock;
//   - both take the front end's stepped loop with a before-step hook (a record's does
//     nothing), and the replay's hook hands each event to the game before the frame it
//     was recorded before, then stops the run after the recorded last frame;
//   - in the window the replay reads no device but a quit.
// The replay must start from the same data folder content as the recording (the user
// names a fresh or copied folder with --data-dir). It cannot reproduce what comes from
// outside: HTTP answers and how long they take (a run that fetched will fetch again),
// files changed by hand, and the frame pacing of a window run (its frame numbers are kept;
// its wall-clock timing is not).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "app/WindowRun.h"
#include "platform/input/replay_file.h"

namespace CLI {
class App;
}

// The run's start settings a replay file sets (main's options).
struct ReplayedStart {
    uint64_t* seed = nullptr;
    std::string* scene = nullptr;
    std::string* clock = nullptr;  // a LocalTimeCheck'd local time, or empty
    std::string* ads_file = nullptr;
    std::string* remote_config = nullptr;
    std::string* catalogue_url = nullptr;
};

class ReplayRun {
public:
    ReplayRun();
    ~ReplayRun();
    ReplayRun(const ReplayRun&) = delete;
    ReplayRun& operator=(const ReplayRun&) = delete;

    // Adds --record and --replay to `app`, after the options in `start` and `front` were
    // added (--replay excludes the ones its file sets, and --input and --record).
    void add_options(CLI::App& app, const ReplayedStart& start, FrontEndOptions& front);

    // After parsing, before the run: a replay reads its file and sets the start from it;
    // a record pins the local clock to now when none was given. Returns -1 to go on, else
    // the exit code (1 a file that does not read, 2 another version).
    int prepare();
    // Once `run` exists, before its first frame: the local clock follows the run's frames;
    // a record writes its header. Returns -1 to go on, else the exit code.
    int start(GameRun& run);
    // The hook for RunFrontEnd: a replay's events; a no-op for a record; empty otherwise.
    BeforeStep before_step();
    // After the run's last frame: a record writes its end line and closes.
    void finish();

private:
    std::string record_path_;
    std::string replay_path_;
    ReplayedStart start_;
    FrontEndOptions* front_ = nullptr;
    bool window_given_ = false;
    int utc_offset_ = 0;  // of the recorded run's start
    wp::Replay replay_;
    size_t next_ = 0;
    GameRun* run_ = nullptr;
    std::unique_ptr<wp::ReplayRecorder> recorder_;
    CLI::App* app_ = nullptr;
};
