/*
 * Records a run's input or plays a recording back, by fixing what the run starts from and tying
 * its clocks to engine time. The calls go in order: add_options, command-line parsing, prepare,
 * start, before_step, and finish after the last frame. prepare() settles the start settings
 * through pointers into the caller's options, start() installs the clocks and opens the recorder,
 * and the hook feeds a replay's events in by frame number. With neither option given, each step
 * leaves the run as it is.
 */
#include "app/ReplayRun.h"

#include <chrono>
#include <cstdio>

#include <CLI/CLI.hpp>

#include "app/CommandLineChecks.h"
#include "platform/engine/engine.h"
#include "platform/input/input_journal.h"
#include "platform/net/http_client.h"
#include "platform/services/remote_config.h"
#include "platform/system/build_version.h"
#include "platform/system/local_clock.h"
#include "scenes/GameRun.h"

namespace {

constexpr int kFailed = 1;
constexpr int kUsageError = 2;
// 1970-01-01 00:00 on the local clock's scale.
constexpr wp::LocalTicks kUnixEpoch = 719'162 * wp::kTicksPerDay;
constexpr const char* kFirstScene = "StartUp";  // GameRun's first scene when none is named

}  // namespace

ReplayRun::ReplayRun() = default;
ReplayRun::~ReplayRun() = default;

// Keeps pointers to the caller's settings and to the app, so these must stay alive until the run
// has started; prepare() writes through them.
void ReplayRun::add_options(CLI::App& app, const ReplayedStart& start, FrontEndOptions& front) {
    start_ = start;
    front_ = &front;
    app_ = &app;
    CLI::Option* record =
        app.add_option("--record", record_path_,
                       "Write the seed, the version and every input event with its frame to "
                       "FILE as the run goes")
            ->type_name("FILE")
            ->check(NotEmptyCheck("a file"));
    CLI::Option* replay =
        app.add_option("--replay", replay_path_,
                       "Play a --record file back from the same data (give a copy of the "
                       "recorded run's starting data folder)")
            ->type_name("FILE")
            ->check(NotEmptyCheck("a file"));
    replay->excludes(record);
    // The lookup gives null for an option not registered yet, which would then go without its
    // exclusion.
    for (const char* name :
         {"--seed", "--scene", "--clock", "--ads", "--remote-config", "--catalogue-url", "--input"})
        if (CLI::Option* o = app.get_option_no_throw(name)) replay->excludes(o);
}

int ReplayRun::prepare() {
    // --window is not excluded by --replay: a size given by the user wins over the recorded one
    // below.
    if (const CLI::Option* w = app_->get_option_no_throw("--window"))
        window_given_ = w->count() > 0;
    if (!record_path_.empty()) {
        // The time is fixed as text here, so that the run and the file's header both parse the
        // same value.
        if (start_.clock->empty()) *start_.clock = wp::format_local_time(wp::local_now());
        utc_offset_ = wp::local_utc_offset();
        return -1;
    }
    if (replay_path_.empty()) return -1;
    std::string error;
    // Another version is a usage error (2), since the file itself may be sound; a malformed file
    // is a failure (1).
    switch (wp::load_replay(replay_path_, wp::build_version(), &replay_, &error)) {
        case wp::ReplayRead::Ok:
            break;
        case wp::ReplayRead::OtherVersion:
            std::fprintf(stderr, "wildpaw: %s\n", error.c_str());
            return kUsageError;
        case wp::ReplayRead::Malformed:
            std::fprintf(stderr, "wildpaw: %s\n", error.c_str());
            return kFailed;
    }
    const wp::ReplayHeader& h = replay_.header;
    // These addresses come from the file and so bypass the checks on command-line values. An empty
    // one passes.
    for (const std::string* url : {&h.remote_config, &h.catalogue_url})
        if (!url->empty() && !wp::is_fetchable_url(*url)) {
            std::fprintf(stderr, "wildpaw: %s: %s is not an address the game fetches\n",
                         replay_path_.c_str(), url->c_str());
            return kFailed;
        }
    *start_.seed = h.seed;
    *start_.scene = h.scene;
    *start_.clock = wp::format_local_time(h.clock);
    // The recorded offset, not this machine's, so that a replay in another time zone gets the same
    // UTC times.
    utc_offset_ = h.utc_offset;
    *start_.ads_file = h.ads_file;
    *start_.remote_config = h.remote_config;
    *start_.catalogue_url = h.catalogue_url;
    if (!window_given_) {
        front_->width = h.width;
        front_->height = h.height;
    }
    front_->devices_off = true;
    return -1;
}

int ReplayRun::start(GameRun& run) {
    // An ordinary run returns before the clocks are replaced.
    if (record_path_.empty() && replay_path_.empty()) return -1;
    run_ = &run;
    wp::Engine* engine = &run.engine();
    // Both runs read the day rules' clock by their frames, not by how fast they ran.
    const wp::LocalTicks clock = *wp::parse_local_time(*start_.clock);
    // The clock reads the engine through a raw pointer, so it must not be asked once the engine is
    // gone.
    wp::set_local_clock(clock, [engine] { return engine->real_time(); });
    // The remote configuration's fetch times too: UTC from the same start.
    const wp::LocalTicks utc = clock - utc_offset_ * wp::kTicksPerSecond - kUnixEpoch;
    // For a local start of 1970-01-01 02:00 and an offset of 7200 seconds, utc is 0, and 90
    // seconds into the run this gives 90 seconds after the epoch.
    wp::set_remote_config_clock([engine, utc] {
        const std::chrono::duration<double> since_epoch(
            static_cast<double>(utc) / wp::kTicksPerSecond + engine->real_time());
        return wp::WallClock::time_point(
            std::chrono::duration_cast<wp::WallClock::duration>(since_epoch));
    });
    if (record_path_.empty()) return -1;
    wp::ReplayHeader h;
    h.version = wp::build_version();
    h.seed = *start_.seed;
    // The default scene is written out by name, so the replay does not depend on what an empty
    // name means.
    h.scene = start_.scene->empty() ? kFirstScene : *start_.scene;
    h.clock = *wp::parse_local_time(*start_.clock);
    h.utc_offset = utc_offset_;
    h.ads_file = *start_.ads_file;
    h.remote_config = *start_.remote_config;
    h.catalogue_url = *start_.catalogue_url;
    h.width = front_->width;
    h.height = front_->height;
    recorder_ = std::make_unique<wp::ReplayRecorder>([engine] { return engine->frame_count(); });
    std::string error;
    if (!recorder_->open(record_path_, h, &error)) {
        // Dropped at once, so finish() has nothing to close for a recording that never opened.
        recorder_.reset();
        std::fprintf(stderr, "wildpaw: %s\n", error.c_str());
        return kFailed;
    }
    return -1;
}

// Call it after start(): until run_ is set, a replay gets an empty hook and its events would not
// be played.
BeforeStep ReplayRun::before_step() {
    if (!record_path_.empty()) return [](wp::PlayerInput&, const wp::UiScreen&) {};
    if (replay_path_.empty() || run_ == nullptr) return {};
    return [this](wp::PlayerInput& input, const wp::UiScreen&) {
        wp::Engine& engine = run_->engine();
        const uint64_t frame = engine.frame_count();
        const std::vector<wp::JournalEvent>& events = replay_.events;
        // next_ lives on between calls, so each event is delivered once and in file order. The <=
        // also takes events of any frame already passed.
        while (next_ < events.size() && events[next_].frame <= frame)
            wp::replay_input(events[next_++], input, engine);
        // The frame about to run is the recording's last: the run ends after it.
        const uint64_t last = replay_.ended    ? replay_.end_frame
                              : events.empty() ? 0
                                               : events.back().frame + 1;
        // Without an end line the last event decides: if it has frame 41, last is 42 and the run
        // quits at frame 41. With no events either, last is 0 and the first call quits.
        if (frame + 1 >= last) engine.quit();
    };
}

// Destroying the recorder ends the file; without one this does nothing. The recorder's frame
// reader points at the engine, so call this while the run still exists.
void ReplayRun::finish() {
    recorder_.reset();
}
