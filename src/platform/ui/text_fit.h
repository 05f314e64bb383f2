// Fitting a text into its box: broken into lines at its line breaks and between words (a
// word wider than the box between its characters), then made smaller, down to a floor,
// until its lines are as high as the box; what still does not fit is cut after the last
// line that does, which ends in "...". The renderer draws what this gives, so a long title
// never spills over the rows around it.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

namespace wp {

// A line is this many times the text size high.
inline constexpr float kLineSpacing = 1.15f;

struct FittedText {
    float size = 0;  // the text size it is drawn at
    std::vector<std::string> lines;
};

// The width of `text` drawn at `size`, in the box's units.
using TextWidth = std::function<float(std::string_view text, float size)>;

// `box` is the width and height the text must stay in (0 on an axis: no limit there);
// `size` the text size wanted and `min_size` the smallest it may be made.
FittedText fit_text(std::string_view text, glm::vec2 box, float size, float min_size,
                    const TextWidth& width_of);

}  // namespace wp
