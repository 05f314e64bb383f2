#include "platform/actors/effect.h"

#include "platform/engine/engine.h"

namespace wp {

namespace {

// A component kept alive by a static instance can be asked about after its engine is
// gone (between tests, at exit); it then reads as stopped rather than crashing.
bool engine_running() {
    return Engine::exists();
}

}  // namespace

void Effect::play() {
    started_at_ = engine_running() ? Engine::current().game_time() : 0.0;
    playing_ = true;
    paused_ = false;
    ++plays_;
}

void Effect::pause() {
    if (is_playing()) paused_ = true;
}

void Effect::stop() {
    playing_ = false;
    paused_ = false;
}

bool Effect::is_playing() const {
    if (!playing_ || paused_ || !engine_running()) return false;
    return looping || Engine::current().game_time() < started_at_ + duration;
}

}  // namespace wp
