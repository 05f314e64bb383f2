#include "effects/ShowFPS.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/graphics/frame_timing.h"

namespace {

constexpr double kRoundingSlack = 1e-3;

}  // namespace

void ShowFPS::update() {
    deltaTime += (wp::FrameTiming::frame_delta() - deltaTime) * 0.1f;
    // Frames of no length have no rate; the text keeps the last one.
    if (deltaTime <= 0) return;
    // Smoothing in float settles a few steps short of a steady frame time (at 60 frames per
    // second, 1 / deltaTime reads 60.00003): the ceiling allows a thousandth of a frame.
    const double fps =
        std::min(std::ceil(1.0 / static_cast<double>(deltaTime) - kRoundingSlack), 1e9);
    fpsText->set_text(std::to_string(static_cast<long long>(fps)));
}
