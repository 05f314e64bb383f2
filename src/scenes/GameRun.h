// One run of the game: the data folder, the settings store, the engine with the game's
// scenes, and the first scene. The command line, the tests and the benchmarks start the
// game through it, so all of them run exactly the flow a player gets.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace wp {
class Engine;
class SettingsStore;
}  // namespace wp

struct RunOptions {
    std::string data_dir;  // persistent data folder; empty: the user's default
    std::string scene;  // first scene; empty: the start-up scene
    uint64_t seed = 0;
};

class GameRun {
public:
    // Sets everything up and asks for the first scene (opened by the first frame).
    // Check ok(); error() tells what failed.
    explicit GameRun(const RunOptions& options);
    ~GameRun();
    GameRun(const GameRun&) = delete;
    GameRun& operator=(const GameRun&) = delete;

    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }
    wp::Engine& engine() { return *engine_; }
    const std::string& data_dir() const { return data_dir_; }

    // Runs one frame of `delta` seconds and makes settings written in it durable.
    void frame(double delta);
    // Runs headless frames of 1/60 s until `seconds` of game time have passed (negative:
    // until the game quits); while an HTTP transfer is out each also takes 1/60 s of real
    // time, so what the run fetches does not depend on the machine's speed.
    void run_headless(double seconds);
    // Runs frames of 1/60 s paced to the wall clock until the game quits (the windowless
    // demo), as many as the clock says, as the window does.
    void run_paced();
    // From now on SIGINT and SIGTERM end the run after the frame in progress (the engine is
    // asked to quit, which ends every frame loop); the destructor then saves as at any other end. A
    // repeated signal ends the process at once, as without a handler. For the command line, which
    // owns the process and calls it first thing: a signal that arrives before the run exists
    // ends the run on its first frame.
    static void stop_on_signals();
    // A stop signal has arrived.
    static bool stop_requested();

private:
    void run_without_window(bool paced, double seconds);

    std::string error_;
    std::string data_dir_;
    std::unique_ptr<wp::SettingsStore> settings_;
    std::unique_ptr<wp::Engine> engine_;
};
