// wildpaw: the game's command line.
//
//   wildpaw                     play in a window (without a display: headless, paced)
//   wildpaw --headless [...]    run the scene flow without a window at a fixed 1/60 s step
//   wildpaw save show FILE      print a save file's player record as JSON
//   wildpaw prefs ...           read and write the key-value settings store
#include <cstdio>
#include <iostream>
#include <string>

#include <CLI/CLI.hpp>

#include "app/PrefsCommand.h"
#include "app/SaveCommand.h"
#include "app/WindowRun.h"
#include "platform/engine/engine.h"
#include "platform/store/data_folder.h"
#include "platform/store/debug_log.h"
#include "scenes/GameRun.h"

namespace {

struct GameOptions {
    bool headless = false;
    double seconds = -1;
    uint64_t seed = 0;
    std::string data_dir;
    std::string scene;
    std::string log_file;
    bool log_time = false;
};

int RunGame(const GameOptions& o, const FrontEndOptions& front) {
    if (const int code = HandOverToWindow(o.headless, front); code >= 0) return code;
    if (!o.log_file.empty()) {
        if (!wp::set_log_sink(wp::LogSink::File, o.log_file)) {
            std::fprintf(stderr, "wildpaw: cannot write the log file %s\n", o.log_file.c_str());
            return 2;
        }
    } else if (o.headless) {
        wp::set_log_sink(wp::LogSink::Stdout);
    }

    GameRun run({o.data_dir, o.scene, o.seed});
    if (!run.ok()) {
        std::fprintf(stderr, "wildpaw: %s\n", run.error().c_str());
        return 1;
    }
    if (o.log_time) {
        wp::Engine* engine = &run.engine();
        wp::set_log_time_source([engine] { return engine->game_time(); });
    }
    const int code = RunFrontEnd(run, o.headless, o.seconds, front);
    wp::set_log_time_source(nullptr);
    return code;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{
        "Wildpaw: an animal-survival game.\n"
        "Without a subcommand it plays; data lives in $XDG_DATA_HOME/wildpaw "
        "(default ~/.local/share/wildpaw) unless --data-dir says otherwise."};
    app.require_subcommand(0, 1);

    GameOptions game;
    app.add_flag("--headless", game.headless,
                 "Run the scene flow without a window at a fixed 1/60 s step");
    app.add_option("--seconds", game.seconds, "Stop after S seconds of game time")
        ->check(CLI::NonNegativeNumber);
    app.add_option("--seed", game.seed, "Random seed (same seed, same headless run)");
    app.add_option("--data-dir", game.data_dir, "Persistent data folder")
        ->default_str(wp::default_data_folder());
    app.add_option("--scene", game.scene, "Open this scene first (StartUp, MainMenu, GamePlay)");
    app.add_option("--log", game.log_file, "Write the debug log to FILE (appended)");
    app.add_flag("--log-time", game.log_time, "Start each log line with the game time in seconds");
    FrontEndOptions front;
    AddFrontEndOptions(app, front);

    CLI::App* save = app.add_subcommand("save", "Save file tools");
    save->require_subcommand(1);
    std::string save_file;
    CLI::App* save_show = save->add_subcommand("show", "Print a save file's player record as JSON");
    save_show->add_option("FILE", save_file, "The save file (GameState.Gd)")->required();

    CLI::App* prefs = app.add_subcommand("prefs", "Read and write the key-value settings store");
    prefs->require_subcommand(1);
    std::string prefs_dir;
    prefs->add_option("--data-dir", prefs_dir, "Persistent data folder")
        ->default_str(wp::default_data_folder());
    prefs->add_subcommand("list", "List every key with its kind and value");
    std::string get_key;
    CLI::App* prefs_get = prefs->add_subcommand("get", "Print one key's value");
    prefs_get->add_option("KEY", get_key)->required();
    std::string set_key, set_value;
    PrefsKind kind = PrefsKind::String;
    CLI::App* prefs_set = prefs->add_subcommand("set", "Write one key");
    prefs_set->add_option("KEY", set_key)->required();
    prefs_set->add_option("VALUE", set_value)->required();
    bool int_flag = false, float_flag = false, string_flag = false;
    auto* as_int = prefs_set->add_flag("--int", int_flag, "Store VALUE as an integer");
    auto* as_float = prefs_set->add_flag("--float", float_flag, "Store VALUE as a float");
    auto* as_string =
        prefs_set->add_flag("--string", string_flag, "Store VALUE as text (the default)");
    as_int->excludes(as_float)->excludes(as_string);
    as_float->excludes(as_string);

    CLI11_PARSE(app, argc, argv);
    SetFrontEndCommandLine(argc, argv);

    if (save_show->parsed()) return SaveShow(save_file, std::cout, std::cerr);
    if (prefs->parsed()) {
        const std::string dir =
            prefs_dir.empty() ? (game.data_dir.empty() ? wp::default_data_folder() : game.data_dir)
                              : prefs_dir;
        if (prefs->got_subcommand("list")) return PrefsList(dir, std::cout, std::cerr);
        if (prefs_get->parsed()) return PrefsGet(dir, get_key, std::cout, std::cerr);
        if (int_flag) kind = PrefsKind::Int;
        if (float_flag) kind = PrefsKind::Float;
        return PrefsSet(dir, set_key, set_value, kind, std::cerr);
    }
    return RunGame(game, front);
}
