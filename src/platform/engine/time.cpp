/*
 * Forwards each call to the engine that Engine::current() returns at that moment, so no time value
 * is kept here and a change of engine shows at the next call.
 */
#include "platform/engine/time.h"

#include "platform/engine/engine.h"

namespace wp {

double Time::time() {
    return Engine::current().game_time();
}
float Time::delta_time() {
    return Engine::current().delta_time();
}
double Time::real_time() {
    return Engine::current().real_time();
}
float Time::unscaled_delta_time() {
    return Engine::current().unscaled_delta_time();
}
float Time::time_scale() {
    return Engine::current().time_scale();
}
void Time::set_time_scale(float scale) {
    Engine::current().set_time_scale(scale);
}
uint64_t Time::frame_count() {
    return Engine::current().frame_count();
}

}  // namespace wp
