// wildpaw: the game's command line.
//
//   wildpaw                     play in a window (without a display: headless, paced)
//   wildpaw --headless [...]    run the scene flow without a window at a fixed 1/60 s step
//   wildpaw save show [FILE]    print a save file's player record as JSON
//   wildpaw prefs ...           read and write the key-value settings store
//   wildpaw events [--summary]  print what the analytics and attribution services recorded
//
// Exit codes: 0 done (also a run stopped with Ctrl-C or SIGTERM), 1 the work failed (a file
// that does not read, a store that cannot be used, a missing key, output that stdout did
// not take), 2 the command line is wrong (unknown option, missing or malformed value).
#include <cmath>
#include <csignal>
#include <cstdio>
#include <exception>
#include <iostream>
#include <string>

#include <CLI/CLI.hpp>

#include "app/AutoplayRun.h"
#include "app/CommandLineChecks.h"
#include "app/EventsCommand.h"
#include "app/PrefsCommand.h"
#include "app/ReplayRun.h"
#include "app/SaveCommand.h"
#include "app/WindowRun.h"
#include "core/PlayerRecordCodec.h"
#include "crosspromo/CatalogueUrl.h"
#include "platform/engine/engine.h"
#include "platform/net/http_client.h"
#include "platform/services/ad_behaviour.h"
#include "platform/services/remote_config.h"
#include "platform/store/data_folder.h"
#include "platform/store/debug_log.h"
#include "platform/system/build_version.h"
#include "platform/system/local_clock.h"
#include "scenes/GameRun.h"

namespace {

constexpr int kFailed = 1;
constexpr int kUsageError = 2;

constexpr const char* kForms =
    "Forms:\n"
    "  wildpaw [--headless] [--seconds S] [--seed N] [--data-dir DIR] [--scene NAME]\n"
    "          [--log FILE] [--log-time]          play (in a window unless --headless)\n"
    "          [--autoplay [--level N]]           the bot plays; one JSON line a level\n"
    "          [--clock YYYY-MM-DDTHH:MM:SS]      with the local clock set to that time\n"
    "          [--ads FILE]                       the ad services' behaviour (default ads.json\n"
    "                                             in the data folder)\n"
    "          [--window WxH] [--fullscreen] [--fps-cap N] [--input SCRIPT]\n"
    "          [--remote-config URL]              ad settings from this http(s) document\n"
    "          [--record FILE]                    write the run's input to FILE\n"
    "          [--catalogue-url URL]              the more-apps catalogue from this http(s)\n"
    "                                             document\n"
    "  wildpaw --replay FILE [--headless] [--data-dir DIR] [--log FILE]\n"
    "                                             play a recorded run back (from the same data)\n"
    "  wildpaw --version                          the build's version and commit\n"
    "  wildpaw [--scene NAME] --screenshot FILE.png --at S   a PNG of the window at S\n"
    "  wildpaw [--headless] --dump-ui FILE.json --at S       the widgets and camera at S\n"
    "  wildpaw --scene GamePlay --bench-frames N           frame times as one JSON line\n"
    "          [--bench-crowd]                    (with every pooled creature out)\n"
    "  wildpaw save show [FILE] [--data-dir DIR]  print a save file's player record as JSON\n"
    "                                             (default: the data folder's GameState.Gd)\n"
    "  wildpaw prefs list [--data-dir DIR]        every key with its kind and value\n"
    "  wildpaw prefs get KEY [--data-dir DIR]     one key's value\n"
    "  wildpaw prefs set KEY VALUE [--int|--float|--string] [--data-dir DIR]\n"
    "                                             write one key (text by default)\n"
    "  wildpaw events [--summary] [--data-dir DIR] the recorded analytics and attribution\n"
    "                                             events (--summary: impressions and revenue\n"
    "                                             per ad network and format)\n"
    "--data-dir may also stand before the subcommand.\n"
    "Exit codes: 0 done (also a run stopped by Ctrl-C or SIGTERM, which saves first), 1 the\n"
    "work failed (output that stdout did not take included), 2 the command line is wrong.";

struct GameOptions {
    bool headless = false;
    double seconds = -1;
    uint64_t seed = 0;
    std::string scene;
    std::string log_file;
    bool log_time = false;
    std::string clock;  // a local time LocalTimeCheck accepted, or empty: the system's
    std::string ads_file;  // the ad services' behaviour file, or empty: the data folder's
    std::string remote_config;  // an http(s) URL, or empty: the bundled default
    std::string catalogue_url;  // an http(s) URL, or empty: the release setting
};

// The data folder of this run: the one given, else the user's default. When the default is
// not where a user would look for it, says on stderr where it is.
std::string DataFolder(const std::string& given) {
    if (!given.empty()) return given;
    const std::string note = wp::default_data_folder_note();
    if (!note.empty()) std::fprintf(stderr, "wildpaw: %s\n", note.c_str());
    return wp::default_data_folder();
}

// `given_data_dir` is resolved after the hand-over to the window front end, so that only the
// process that plays says where the data folder is.
int RunGame(const GameOptions& o, const std::string& given_data_dir, const FrontEndOptions& front,
            const AutoplayCommand& autoplay, ReplayRun& replay) {
    // A stop asked for before the hand-over would be lost in the window front end, whose
    // handlers are not set up yet: this process plays the one frame that saves and stops.
    if (!GameRun::stop_requested())
        if (const int code = HandOverToWindow(o.headless, front); code >= 0) return code;
    const std::string data_dir = DataFolder(given_data_dir);
    if (!o.log_file.empty()) {
        std::string error;
        if (!wp::set_log_sink(wp::LogSink::File, o.log_file, &error)) {
            std::fprintf(stderr, "wildpaw: %s\n", error.c_str());
            return kFailed;
        }
    } else if (o.headless && !autoplay.on) {
        wp::set_log_sink(wp::LogSink::Stdout);  // a bot's run keeps stdout for its results
    }

    if (!o.clock.empty()) {
        // Before the first scene opens (on the first frame), so every day rule sees it.
        wp::set_local_clock(*wp::parse_local_time(o.clock));
        wp::log("local clock set to " + wp::format_local_time(wp::local_now()));
    }

    // Read when the ad services first start; a bad file costs one line, not the run.
    wp::set_ads_file(o.ads_file);

    wp::set_remote_config_url(o.remote_config);
    SetCatalogueUrlOverride(o.catalogue_url);
    GameRun run({data_dir, o.scene, o.seed});
    if (!run.ok()) {
        std::fprintf(stderr, "wildpaw: %s\n", run.error().c_str());
        return kFailed;
    }
    if (const int code = replay.start(run); code >= 0) return code;
    if (o.log_time) {
        wp::Engine* engine = &run.engine();
        wp::set_log_time_source([engine] { return engine->game_time(); });
    }
    AutoplayRun bot(autoplay);
    // The bot's input is journalled like a player's, so a bot's run records as any other.
    const BeforeStep hook = bot.on() ? bot.hook(run) : replay.before_step();
    const int code = bot.exit_code(RunFrontEnd(run, o.headless, o.seconds, front, hook));
    replay.finish();
    wp::set_log_time_source(nullptr);
    return code;
}

// The exit code of a tool that ended with `code` after printing on stdout: output that did
// not all arrive (a closed pipe, a full disk) fails the tool, with one line.
int Printed(int code) {
    if (std::cout.flush()) return code;
    std::fprintf(stderr,
                 "wildpaw: cannot write to stdout (closed or full); the output is "
                 "incomplete\n");
    return kFailed;
}

// `--data-dir` on the app and on each part of a subcommand, so that
// `prefs --data-dir D list` and `prefs list --data-dir D` mean the same.
class DataDirOption {
public:
    void add_to(CLI::App* to) {
        to->add_option("--data-dir", value, "Persistent data folder")
            ->type_name("DIR")
            ->check(NotEmptyCheck("a folder"))
            ->default_str(wp::default_data_folder());
    }
    std::string value;
};

// `save show [FILE]`.
struct SaveTool {
    CLI::App* show = nullptr;
    std::string file;
};

// `prefs list | get KEY | set KEY VALUE [--int|--float|--string]`.
struct PrefsTool {
    CLI::App* command = nullptr;
    CLI::App* list = nullptr;
    CLI::App* get = nullptr;
    std::string get_key;
    std::string set_key, set_value;
    bool int_flag = false, float_flag = false, string_flag = false;
};

// Everything the command line can say; the parser writes into the other members.
struct CommandLine {
    CLI::App app{
        "Wildpaw: an animal-survival game.\n"
        "Without a subcommand it plays; data lives in $XDG_DATA_HOME/wildpaw "
        "(default ~/.local/share/wildpaw) unless --data-dir says otherwise."};
    DataDirOption data_dir;
    GameOptions game;
    FrontEndOptions front;
    ReplayRun replay;
    AutoplayCommand autoplay;
    SaveTool save;
    PrefsTool prefs;
    EventsOptions events;
};

void DescribeApp(CLI::App& app) {
    app.require_subcommand(0, 1);
    app.footer(std::string(kForms) + FrontEndBindings());
    app.failure_message([](const CLI::App*, const CLI::Error& e) {
        return std::string("wildpaw: ") + e.what() + " (see wildpaw --help)\n";
    });
}

void AddGameOptions(CLI::App& app, GameOptions& game, DataDirOption& data_dir) {
    app.add_flag("--headless", game.headless,
                 "Run the scene flow without a window at a fixed 1/60 s step");
    app.add_option("--seconds", game.seconds, "Stop after S seconds of game time")
        ->type_name("S")
        ->check(SecondsCheck());
    app.add_option("--seed", game.seed,
                   "Random seed, a whole number from 0 to 2^64-1 (same seed, same headless run)")
        ->type_name("N")
        ->check(SeedCheck());
    data_dir.add_to(&app);
    app.add_option("--scene", game.scene, "Open this scene first (StartUp, MainMenu, GamePlay)")
        ->type_name("NAME");
    app.add_option("--log", game.log_file, "Write the debug log to FILE (appended)")
        ->type_name("FILE")
        ->check(NotEmptyCheck("a file"));
    app.add_flag("--log-time", game.log_time, "Start each log line with the game time in seconds");
    app.add_option("--clock", game.clock,
                   "Set the local clock to this local time; it runs on from there (the day "
                   "rules read it)")
        ->type_name("YYYY-MM-DDTHH:MM:SS")
        ->check(LocalTimeCheck());
    app.add_option("--ads", game.ads_file,
                   "Read the ad services' behaviour from FILE (fill rates, latencies, revenue)")
        ->type_name("FILE")
        ->check(NotEmptyCheck("a file"));
    app.add_option("--remote-config", game.remote_config,
                   "Fetch the ad settings from this http(s) document (default: none; the "
                   "game keeps its own defaults)")
        ->type_name("URL")
        ->check(FetchableUrlCheck());
    app.add_option("--catalogue-url", game.catalogue_url,
                   "Download the more-apps catalogue from this http(s) document (default: "
                   "the release address)")
        ->type_name("URL")
        ->check(FetchableUrlCheck());
}

// The options of a run: the game's, the front end's, a record or replay, the bot.
void AddRunOptions(CommandLine& c) {
    AddGameOptions(c.app, c.game, c.data_dir);
    AddFrontEndOptions(c.app, c.front);
    GameOptions& game = c.game;
    c.replay.add_options(c.app,
                         {&game.seed, &game.scene, &game.clock, &game.ads_file, &game.remote_config,
                          &game.catalogue_url},
                         c.front);
    c.app.set_version_flag("--version", wp::build_version());
    AddAutoplayOptions(c.app, c.autoplay);
    // A replay plays what the bot did; the bot does not play it again.
    c.app.get_option("--autoplay")->excludes("--replay");
}

void AddSaveCommand(CLI::App& app, SaveTool& save, DataDirOption& data_dir) {
    CLI::App* command = app.add_subcommand("save", "Save file tools: save show [FILE]");
    command->require_subcommand(1);
    data_dir.add_to(command);
    save.show = command->add_subcommand("show", "Print a save file's player record as JSON");
    save.show
        ->add_option("FILE", save.file, "The save file (default: GameState.Gd in the data folder)")
        ->check(NotEmptyCheck("a file"));
    data_dir.add_to(save.show);
}

void AddPrefsCommand(CLI::App& app, PrefsTool& prefs, DataDirOption& data_dir) {
    prefs.command = app.add_subcommand(
        "prefs",
        "Read and write the key-value settings store: prefs list | get KEY | set KEY VALUE");
    prefs.command->require_subcommand(1);
    data_dir.add_to(prefs.command);
    prefs.list = prefs.command->add_subcommand("list", "List every key with its kind and value");
    data_dir.add_to(prefs.list);
    prefs.get = prefs.command->add_subcommand("get", "Print one key's value");
    prefs.get->add_option("KEY", prefs.get_key)->required();
    data_dir.add_to(prefs.get);
    CLI::App* set = prefs.command->add_subcommand("set", "Write one key");
    set->add_option("KEY", prefs.set_key)->required();
    set->add_option("VALUE", prefs.set_value)->required();
    data_dir.add_to(set);
    auto* as_int = set->add_flag("--int", prefs.int_flag, "Store VALUE as an integer");
    auto* as_float = set->add_flag("--float", prefs.float_flag, "Store VALUE as a float");
    auto* as_string =
        set->add_flag("--string", prefs.string_flag, "Store VALUE as text (the default)");
    as_int->excludes(as_float)->excludes(as_string);
    as_float->excludes(as_string);
}

// A prefs command that was given.
int RunPrefs(const PrefsTool& prefs, const std::string& dir) {
    if (prefs.list->parsed()) return Printed(PrefsList(dir, std::cout, std::cerr));
    if (prefs.get->parsed()) return Printed(PrefsGet(dir, prefs.get_key, std::cout, std::cerr));
    PrefsKind kind = PrefsKind::String;
    if (prefs.int_flag) kind = PrefsKind::Int;
    if (prefs.float_flag) kind = PrefsKind::Float;
    return PrefsSet(dir, prefs.set_key, prefs.set_value, kind, std::cerr);
}

// The subcommand that was given (save, events, prefs), or -1 when none was: then the game
// plays.
int RunTool(const CommandLine& c) {
    const std::string& data_dir = c.data_dir.value;
    if (c.save.show->parsed()) {
        if (!c.save.file.empty()) return Printed(SaveShow(c.save.file, std::cout, std::cerr));
        return Printed(SaveShow(DataFolder(data_dir) + "/" + PlayerRecordCodec::kFileName,
                                std::cout, std::cerr));
    }
    if (c.events.command->parsed())
        return Printed(EventsShow(DataFolder(data_dir), c.events.summary, std::cout, std::cerr));
    if (c.prefs.command->parsed()) return RunPrefs(c.prefs, DataFolder(data_dir));
    return -1;
}

int Main(int argc, char** argv) {
    CommandLine c;
    DescribeApp(c.app);
    AddRunOptions(c);
    AddSaveCommand(c.app, c.save, c.data_dir);
    AddPrefsCommand(c.app, c.prefs, c.data_dir);
    AddEventsCommand(c.app, c.events, [&c](CLI::App* to) { c.data_dir.add_to(to); });
    try {
        c.app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // Help asked for is a success; every other parse error is a wrong command line.
        return c.app.exit(e) == 0 ? 0 : kUsageError;
    }
    SetFrontEndCommandLine(argc, argv);
    if (const int code = RunTool(c); code >= 0) return code;
    if (const int code = c.replay.prepare(); code >= 0) return code;
    return RunGame(c.game, c.data_dir.value, c.front, c.autoplay, c.replay);
}

// A write to a closed pipe (`wildpaw ... | head -1`) or past the file-size limit fails with
// its error, which the writer reports; by default either signal would end the process
// without a word.
void IgnoreWriteSignals() {
    struct sigaction ignore = {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGPIPE, &ignore, nullptr);
    sigaction(SIGXFSZ, &ignore, nullptr);
}

}  // namespace

// First of all, before the slow set-up of a run: a SIGTERM in the first milliseconds is a
// stop like any other (the run saves and exits 0), not the end of the process. The tools
// (save, prefs, events) are quick and finish their work. Run from the executable's
// pre-initialisers, ahead of the shared libraries' own (a TLS library's takes about a
// millisecond).
extern "C" void InstallSignalHandling(int, char**, char**) {
    IgnoreWriteSignals();
    GameRun::stop_on_signals();
}
[[gnu::section(".preinit_array"),
  gnu::used]] void (*const kInstallSignalHandling)(int, char**, char**) = InstallSignalHandling;

int main(int argc, char** argv) {
    // Every error the game expects is reported where it happens; this is the last resort
    // for one nobody expected, so that it ends with a line and an exit code, not an abort.
    try {
        return Main(argc, argv);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "wildpaw: unexpected error: %s\n", e.what());
    } catch (...) {
        std::fprintf(stderr, "wildpaw: unexpected error\n");
    }
    return kFailed;
}
