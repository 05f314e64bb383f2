// Engine-private: the state of started routines and the routine phase of the frame.
#pragma once

#include <any>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/engine/routine.h"

namespace wp {

class Component;

struct RoutineState {
    enum class Wait { Running, Frame, GameTime, RealTime, Child, Done };

    Routine::Frame frame;
    Component* owner = nullptr;
    Wait wait = Wait::Running;
    double wake_at = 0;
    uint64_t suspended_frame = 0;
    std::weak_ptr<RoutineState> parent;  // the routine awaiting this one, if any
    std::any last_value;  // the last co_yield
    bool stopped = false;
    bool running = false;  // inside resume(); its frame must not be destroyed yet
};

class RoutineScheduler {
public:
    RoutineScheduler() = default;
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // Adopts `frame` as a routine of `owner` and runs it to its first wait.
    std::shared_ptr<RoutineState> start(Component* owner, Routine::Frame frame,
                                        std::weak_ptr<RoutineState> parent = {});
    void stop(const std::shared_ptr<RoutineState>& state);
    void stop_owned_by(const Component* owner);
    // Resumes every routine whose wait is over.
    void run_due(uint64_t frame, double game_time, double real_time);
    size_t count() const { return routines_.size(); }

private:
    void step(const std::shared_ptr<RoutineState>& state);
    void finish(const std::shared_ptr<RoutineState>& state);

    std::vector<std::shared_ptr<RoutineState>> routines_;
};

}  // namespace wp
