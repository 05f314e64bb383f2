// The frame step the tests drive the engine with: the game's 60 frames a second, so
// a test's timings read as they play.
#pragma once

inline constexpr double kFrame = 1.0 / 60.0;
