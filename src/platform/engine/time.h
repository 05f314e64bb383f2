// Game time and real time of the running engine.
//
// Game time advances by each frame's delta times the global time scale; real time by the
// delta alone. A time scale of 0 freezes game time (and every wait counted in it), not
// real time.
//
// Static functions over Engine::current(): there is no Time object to reach.
#pragma once

#include <cstdint>

namespace wp {

class Time {
public:
    // Game seconds since the engine started. [Units: s]
    static double time();
    // Game seconds of this frame (or of the current fixed step inside fixed_update).
    static float delta_time();
    // Real seconds since the engine started, unaffected by the time scale.
    static double real_time();
    // Real seconds of this frame.
    static float unscaled_delta_time();
    // Length of one fixed step of game time. [Units: s]
    static constexpr float fixed_delta_time() { return 0.02f; }
    // The global time scale. [Limit: >= 0]
    static float time_scale();
    static void set_time_scale(float scale);
    // Frames begun since the engine started (the first frame is 1).
    static uint64_t frame_count();
};

}  // namespace wp
