// The one frame loop: the order in which it drives a front end and a run's hooks (a bot's
// input must reach the game after the frame's device events and before the input is
// applied, in the window and headless alike), and the pacing of the windowless demo.
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/engine.h"
#include "platform/frontend/frame_loop.h"
#include "platform/frontend/headless_front_end.h"
#include "scenes/GameRun.h"
#include "support/TempFolder.h"

namespace {

// A front end that writes down every call; it asks for two game frames a pass.
class TracingFrontEnd : public wp::FrontEnd {
public:
    explicit TracingFrontEnd(std::vector<std::string>& trace) : trace_(trace) {}
    void feed(wp::Engine&, const std::vector<wp::InputEvent>&) override {
        trace_.push_back("feed");
    }
    bool events(wp::Engine&) override {
        trace_.push_back("events");
        return true;
    }
    int frames_due() override { return 2; }
    wp::PlayerInput& input() override { return input_; }
    wp::UiScreen screen() const override { return {1280, 720}; }
    void apply_input(wp::Engine&) override { trace_.push_back("apply"); }
    void draw(wp::Engine&, bool drawn) override { trace_.push_back(drawn ? "draw" : "count"); }
    void present(bool) override { trace_.push_back("present"); }

private:
    std::vector<std::string>& trace_;
    wp::PlayerInput input_;
};

// A hook that writes down its calls and ends the run after `passes` passes, at `ending`.
class TracingHook : public wp::FrameHook {
public:
    TracingHook(std::vector<std::string>& trace, int passes, bool end_on_drawn)
        : trace_(trace), passes_(passes), end_on_drawn_(end_on_drawn) {}
    void before_events(wp::Engine& engine, wp::FrontEnd& front) override {
        trace_.push_back("script");
        front.feed(engine, {});
    }
    void before_step(wp::Engine&, wp::FrontEnd&) override { trace_.push_back("bot"); }
    void after_step(wp::Engine&) override { trace_.push_back("after"); }
    bool wants_drawing(const wp::Engine&) const override { return passes_ == 1; }
    wp::PassVerdict on_drawn(wp::Engine&, wp::FrontEnd&, std::string*) override {
        trace_.push_back("drawn");
        return end_on_drawn_ && passes_ == 1 ? wp::PassVerdict::Done : wp::PassVerdict::GoOn;
    }
    bool after_pass(wp::Engine&, const wp::FramePassTimes&) override {
        trace_.push_back("pass");
        return --passes_ > 0;
    }

private:
    std::vector<std::string>& trace_;
    int passes_;
    bool end_on_drawn_;
};

std::string Joined(const std::vector<std::string>& trace) {
    std::string out;
    for (const std::string& t : trace) out += (out.empty() ? "" : " ") + t;
    return out;
}

TEST(FrameLoop, DrivesTheFrontEndAndTheHooksInTheOrderOfAFrame) {
    const std::string frame = "bot apply step after";
    const std::string pass_start = "script feed events " + frame + " " + frame;
    const struct {
        const char* how;
        bool end_on_drawn;
        std::string trace;
    } cases[] = {
        {"a hook ends the run after its last pass", false,
         pass_start + " count drawn present pass " + pass_start + " draw drawn present pass"},
        {"a capture ends the run before the drawn picture is presented", true,
         pass_start + " count drawn present pass " + pass_start + " draw drawn"},
    };
    for (const auto& c : cases) {
        wp::Engine engine(1);
        std::vector<std::string> trace;
        TracingFrontEnd front(trace);
        TracingHook hook(trace, 2, c.end_on_drawn);
        std::string error;
        const wp::LoopEnd end = wp::run_frame_loop(
            engine,
            [&](double delta) {
                EXPECT_DOUBLE_EQ(delta, wp::kFrameStep);
                trace.push_back("step");
                engine.run_frame(delta);
            },
            front, {&hook}, -1, &error);
        EXPECT_EQ(end, wp::LoopEnd::Done) << c.how;
        EXPECT_EQ(Joined(trace), c.trace) << c.how;
    }
}

// The windowless demo keeps the game's fixed step; the wall clock only says how many.
TEST(FrameLoop, APacedRunStepsASixtiethOfASecondAtTheWallClocksPace) {
    TempFolder folder;
    GameRun run({folder.path(), "MainMenu", 1});
    ASSERT_TRUE(run.ok()) << run.error();
    run.run_headless(0.2);
    wp::Engine& engine = run.engine();
    std::vector<double> deltas;
    constexpr int kFrames = 30;
    std::function<void()> record = [&] {
        deltas.push_back(engine.unscaled_delta_time());
        if (deltas.size() == kFrames)
            engine.quit();
        else
            engine.post_to_main_thread(record);
    };
    engine.post_to_main_thread(record);
    const auto start = std::chrono::steady_clock::now();
    run.run_paced();
    const double took =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    ASSERT_GE(deltas.size(), size_t{kFrames});
    for (const double d : deltas) EXPECT_NEAR(d, wp::kFrameStep, 1e-7);
    // 30 frames of 1/60 s take about half a second of wall clock (less the first catch-up).
    EXPECT_GE(took, 0.4);
}

}  // namespace
