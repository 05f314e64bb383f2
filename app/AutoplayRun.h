// `--autoplay [--level N]`: the bot of src/autoplay plays the run. Its results go to stdout
// as JSON lines, one a level; the debug log then goes to stderr (or --log FILE), and so do
// the bot's own notes ("autoplay: ...").
#pragma once

#include <memory>

#include "app/WindowRun.h"

namespace CLI {
class App;
}
class Autoplay;
class GameRun;

struct AutoplayCommand {
    bool on = false;
    int level = 0;  // 0: every shipped level
};

// Adds --autoplay and --level to `app`.
void AddAutoplayOptions(CLI::App& app, AutoplayCommand& command);

// The bot of one run, when the command asks for one.
class AutoplayRun {
public:
    explicit AutoplayRun(const AutoplayCommand& command);
    ~AutoplayRun();
    AutoplayRun(const AutoplayRun&) = delete;
    AutoplayRun& operator=(const AutoplayRun&) = delete;

    bool on() const { return bot_ != nullptr; }
    // The front end's hook that lets the bot play `run` (empty when off).
    BeforeStep hook(GameRun& run);
    // The exit code of a run that ended with `front_end_code`: a level the bot gave up on
    // fails it (1), and so do results that could not be written (the run stops then).
    int exit_code(int front_end_code) const;

private:
    std::unique_ptr<Autoplay> bot_;
    bool results_lost_ = false;
};
