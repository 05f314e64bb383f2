/*
 * Keeps the count and last duration of drawn frames as a service of the current engine; until a
 * first report, readers get the engine's own figures.
 */
#include "platform/graphics/frame_timing.h"

#include "platform/engine/engine.h"

namespace wp {
namespace {

struct Presented {
    uint64_t count = 0;
    float last_delta = 0;
};

}  // namespace

void FrameTiming::presented(double seconds) {
    Presented& p = Engine::current().service<Presented>();
    ++p.count;
    p.last_delta = static_cast<float>(seconds < 0 ? 0 : seconds);
}

uint64_t FrameTiming::frame_count() {
    Engine& engine = Engine::current();
    // Only looked up: creating the record here would return its zero count and bypass the
    // fallback.
    const Presented* p = engine.find_service<Presented>();
    return p != nullptr ? p->count : engine.frame_count();
}

float FrameTiming::frame_delta() {
    Engine& engine = Engine::current();
    const Presented* p = engine.find_service<Presented>();
    return p != nullptr ? p->last_delta : engine.unscaled_delta_time();
}

}  // namespace wp
