// What a run of the front end adds to the frame loop (platform/frontend/frame_loop.h): an input
// script, a bot's or a replay's input, the water reflections off, the crowd of a benchmark,
// and the capture of a UI dump or a screenshot at --at; and RunHooks, the list of them that
// one run gives the loop.
#pragma once

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "app/WindowRun.h"
#include "platform/frontend/frame_loop.h"
#include "platform/input/player_input.h"

// --input: each pass, the script's events that are due go to the front end as its own
// devices would bring them. Its times count seconds of play (frames x 1/60 s).
class ScriptHook : public wp::FrameHook {
public:
    explicit ScriptHook(wp::InputScript& script) : script_(script) {}
    void before_events(wp::Engine& engine, wp::FrontEnd& front) override;

private:
    wp::InputScript& script_;
};

// A bot's or a replay's input, handed over before every game frame.
class BeforeStepHook : public wp::FrameHook {
public:
    explicit BeforeStepHook(BeforeStep hook) : hook_(std::move(hook)) {}
    void before_step(wp::Engine&, wp::FrontEnd& front) override;

private:
    BeforeStep hook_;
};

// --no-reflection: every water reflection starts switched off (the tuning panel can still
// switch it on). Each MirrorReflection is switched once, when first seen.
class ReflectionsOff : public wp::FrameHook {
public:
    void before_step(wp::Engine& engine, wp::FrontEnd&) override { apply(engine); }
    void after_step(wp::Engine& engine) override { apply(engine); }

private:
    void apply(wp::Engine& engine);
    std::set<int> seen_;
};

// --bench-crowd: the frame-time figures are taken with every creature of the level out.
// Once the play scene has its character, every pooled copy is handed out within 40 m of it,
// where the view sees most of them.
class CrowdStaging : public wp::FrameHook {
public:
    void after_step(wp::Engine& engine) override;

private:
    bool pending_ = true;
};

// --dump-ui and --screenshot at --at: unpaced runs draw only the last 0.5 s before the
// moment; once there, the dump and the picture are written and the run ends.
class CaptureHook : public wp::FrameHook {
public:
    using PngWriter = std::function<bool(const std::string& path, std::string* error)>;
    CaptureHook(const FrontEndOptions& options, PngWriter png)
        : options_(options), png_(std::move(png)) {}
    bool wants_drawing(const wp::Engine& engine) const override;
    wp::PassVerdict on_drawn(wp::Engine& engine, wp::FrontEnd&, std::string* error) override;
    // Headless, the dump is also written when the run ends before the moment.
    bool write_dump_if_missing(wp::Engine& engine, std::string* error);

private:
    bool write_dump(wp::Engine& engine, std::string* error);
    const FrontEndOptions& options_;
    PngWriter png_;
    bool dumped_ = false;
};

// Whether the free-flying camera is on (it then takes the moving keys).
bool FreeCameraOn(const wp::Engine& engine);

// The hooks one run of the front end gives the frame loop, in the order they act.
class RunHooks {
public:
    RunHooks(const FrontEndOptions& o, wp::InputScript& script, const BeforeStep& before_step,
             CaptureHook::PngWriter png)
        : script_(script), before_step_(before_step), capture_(o, std::move(png)) {
        if (!o.input_script.empty()) list_.push_back(&script_);
        if (before_step) list_.push_back(&before_step_);
        if (o.no_reflection) list_.push_back(&reflections_off_);
        if (o.bench_crowd && o.bench_frames > 0) list_.push_back(&crowd_);
        if (!o.screenshot.empty() || !o.dump_ui.empty()) list_.push_back(&capture_);
    }
    void add(wp::FrameHook* hook) { list_.push_back(hook); }
    const std::vector<wp::FrameHook*>& list() const { return list_; }
    CaptureHook& capture() { return capture_; }

private:
    ScriptHook script_;
    BeforeStepHook before_step_;
    ReflectionsOff reflections_off_;
    CrowdStaging crowd_;
    CaptureHook capture_;
    std::vector<wp::FrameHook*> list_;
};

// One game frame of the run, as the frame loop steps it.
std::function<void(double)> Stepper(GameRun& run);
