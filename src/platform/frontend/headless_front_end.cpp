#include "platform/frontend/headless_front_end.h"

#include <algorithm>
#include <thread>
#include <utility>

#include "platform/engine/engine.h"
#include "platform/input/key_state.h"
#include "platform/net/http_client.h"

namespace wp {

int FramePacer::frames_due() {
    const auto now = std::chrono::steady_clock::now();
    owed_ += std::min(0.25, std::chrono::duration<double>(now - last_).count());
    last_ = now;
    const int due = static_cast<int>(owed_ / kFrameStep);
    owed_ -= due * kFrameStep;
    return std::min(due, kMaxCatchUp);  // the rest of a stall is dropped
}

double FramePacer::until_next() const {
    const double since =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - last_).count();
    return std::max(0.0, kFrameStep - owed_ - since);
}

HeadlessFrontEnd::HeadlessFrontEnd(Engine& engine, HeadlessOptions options)
    : engine_(engine), options_(std::move(options)) {}

void HeadlessFrontEnd::feed(Engine& engine, const std::vector<InputEvent>& events) {
    for (const InputEvent& e : events) {
        // Keys reach the components that read them, as in the window.
        if (e.kind == InputEvent::Kind::Down) KeyState::key_down(e.key);
        if (e.kind == InputEvent::Kind::Up) KeyState::key_up(e.key);
        // Without a window, hiding it is the app going to the background.
        if (e.kind == InputEvent::Kind::Hide || e.kind == InputEvent::Kind::Show)
            engine.set_application_paused(e.kind == InputEvent::Kind::Hide);
        // The free camera takes the moving keys from the character.
        if (e.kind == InputEvent::Kind::Down && options_.free_camera && options_.free_camera() &&
            is_free_camera_key(e.key))
            continue;
        InputScript::deliver(e, input_, engine, options_.screen);
    }
}

int HeadlessFrontEnd::frames_due() {
    return options_.paced ? pacer_.frames_due() : 1;
}

void HeadlessFrontEnd::apply_input(Engine& engine) {
    if (options_.reads_input) input_.apply(engine, static_cast<float>(kFrameStep));
}

void HeadlessFrontEnd::present(bool) {
    if (options_.paced) {
        std::this_thread::sleep_for(std::chrono::duration<double>(pacer_.until_next()));
        return;
    }
    // An answer from a server takes real time. Unpaced, game time would run minutes ahead
    // of it, and what a run sees (a catalogue, remote settings) would depend on the
    // machine's speed; while a transfer is out, each frame takes its real 1/60 s.
    if (engine_http_in_flight(engine_) > 0)
        std::this_thread::sleep_for(std::chrono::microseconds(16667));
}

}  // namespace wp
