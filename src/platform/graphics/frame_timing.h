// FrameTiming: the frames a player sees. The windowed front end runs game frames at a fixed
// step and draws when the display is ready, so the engine's frame counter counts game
// frames, not drawn ones; the front end reports each drawn frame here, and frame-rate
// readouts read it. Headless runs report nothing and every game frame counts as drawn.
#pragma once

#include <cstdint>

namespace wp {

class FrameTiming {
public:
    // The front end, once per drawn frame: real seconds since the previous drawn frame.
    // [Units: s] [Limit: >= 0]
    static void presented(double seconds);
    // Drawn frames since the engine started (game frames when none were reported).
    static uint64_t frame_count();
    // Real seconds of the last drawn frame (of the game frame when none were reported).
    static float frame_delta();
};

}  // namespace wp
