/*
 * Connects the autoplay bot to a run: the options decide whether a bot exists, its results go out
 * as lines on stdout, and its moves go in through the front end's before-step hook. The result
 * callback and the hook share one flag, which the callback sets when stdout fails and the hook
 * reads to stop the engine. exit_code() then combines the front end's code, that flag and the
 * bot's own verdict.
 */
#include "app/AutoplayRun.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include <CLI/CLI.hpp>

#include "autoplay/Autoplay.h"
#include "platform/engine/engine.h"
#include "scenes/GameRun.h"
#include "scenes/LevelData.h"

void AddAutoplayOptions(CLI::App& app, AutoplayCommand& command) {
    CLI::Option* flag = app.add_flag(
        "--autoplay", command.on,
        "Let the bot play from the start-up scene, as a player would; one JSON line "
        "a level on stdout (level, won, game_time, deaths, attempts, coins, coins_won)");
    app.add_option("--level", command.level,
                   "With --autoplay: win this level (1-based; the levels before it first where "
                   "it is still locked) instead of every level")
        ->type_name("N")
        ->check(CLI::Validator(
            [](const std::string& text) -> std::string {
                // The level count is asked for when the text is checked, not when the option is
                // added. With 50 levels, "1" and "50" pass while "0", "51" and "x" do not, so 0
                // can only mean that the option was absent.
                const int64_t levels = LevelLoader::ShippedLevelCount();
                int64_t n = 0;
                if (!CLI::detail::lexical_cast(text, n) || n < 1 || n > levels)
                    return "a level from 1 to " + std::to_string(levels) + ", not " + text;
                return {};
            },
            "LEVEL"))
        ->needs(flag);
}

AutoplayRun::AutoplayRun(const AutoplayCommand& command) {
    // Without a bot, on() is false, hook() is empty and exit_code() passes its argument through.
    if (!command.on) return;
    AutoplayOptions options;
    options.level = command.level;
    bot_ = std::make_unique<Autoplay>(
        options,
        [this](const AutoplayLevelResult& result) {
            if (results_lost_) return;
            const bool written = std::printf("%s\n", result.json().c_str()) >= 0;
            // stdout may be buffered, so a full disk or closed pipe can show only at the flush.
            // Flushing per result also hands each line to a reader at once.
            if (std::fflush(stdout) == 0 && written) return;
            // Nobody reads the results any more (`| head -1`, a full disk): the bot's play
            // is for nothing from here on.
            std::fprintf(stderr,
                         "wildpaw: cannot write the autoplay results to stdout: %s; "
                         "stopping\n",
                         std::strerror(errno));
            results_lost_ = true;
        },
        [](const std::string& note) { std::fprintf(stderr, "autoplay: %s\n", note.c_str()); });
}

// Defined here because unique_ptr needs the complete Autoplay type to delete it, and the header
// only declares it.
AutoplayRun::~AutoplayRun() = default;

BeforeStep AutoplayRun::hook(GameRun& run) {
    if (!bot_) return {};
    Autoplay* bot = bot_.get();
    wp::Engine* engine = &run.engine();
    // The hook keeps raw pointers to this object, the bot and the engine, so all three must
    // outlive it.
    return [this, bot, engine](wp::PlayerInput& input, const wp::UiScreen& screen) {
        bot->before_step(*engine, input, screen);
        if (results_lost_) engine->quit();
    };
}

int AutoplayRun::exit_code(int front_end_code) const {
    if (!bot_ || front_end_code != 0) return front_end_code;
    // Tested before finished(): a run stopped over lost output may be unfinished, which the last
    // line would count as success.
    if (results_lost_) return 1;
    // A run stopped early (--seconds, a screenshot, Ctrl-C) is not the bot's failure.
    return bot_->finished() && !bot_->all_won() ? 1 : 0;
}
