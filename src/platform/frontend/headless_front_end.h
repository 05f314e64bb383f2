// The front end without a window: nothing drawn, input only from scripts and hooks. Unpaced
// it runs one game frame per pass as fast as the machine goes; paced it follows the wall
// clock as the window does (the windowless demo).
#pragma once

#include <chrono>
#include <functional>

#include "platform/frontend/frame_loop.h"
#include "platform/input/player_input.h"
#include "platform/ui/ui_screen.h"

namespace wp {

struct HeadlessOptions {
    bool paced = false;
    // Scripted or hooked input goes to the game before each frame; without any, the game
    // is left to itself.
    bool reads_input = false;
    UiScreen screen{1280, 720};
    // True while the free-flying camera is on: the moving keys then fly it and no longer
    // reach the character.
    std::function<bool()> free_camera;
};

// Paced front ends (the window, the windowless demo): how many game frames the wall clock
// asks for now. A stall counts at most 0.25 s and runs at most kMaxCatchUp frames; the rest
// is dropped, as a paused process would be.
class FramePacer {
public:
    int frames_due();
    // How long until the next frame is due. [Units: s]
    double until_next() const;

private:
    std::chrono::steady_clock::time_point last_ = std::chrono::steady_clock::now();
    double owed_ = 0;
};

class HeadlessFrontEnd : public FrontEnd {
public:
    HeadlessFrontEnd(Engine& engine, HeadlessOptions options);

    void feed(Engine& engine, const std::vector<InputEvent>& events) override;
    bool events(Engine&) override { return true; }
    int frames_due() override;
    PlayerInput& input() override { return input_; }
    UiScreen screen() const override { return options_.screen; }
    void apply_input(Engine& engine) override;
    void draw(Engine&, bool) override {}
    void present(bool drawn) override;

private:
    Engine& engine_;
    HeadlessOptions options_;
    PlayerInput input_;
    FramePacer pacer_;
};

// Frames run at most before one drawn frame.
inline constexpr int kMaxCatchUp = 4;

}  // namespace wp
