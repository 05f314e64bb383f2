#include "render/sky_outline.h"

#include <glm/vec4.hpp>

namespace wp {

std::vector<glm::vec2> sky_above_horizon(const glm::mat4& inverse_view_proj, glm::vec3 eye) {
    // For the far-plane point p behind a screen point, the direction's height is
    // p.y / p.w - eye.y. Its numerator is linear across the screen and p.w keeps one sign
    // over it, so "above the horizon" is a half-plane of the screen.
    auto far_point = [&](glm::vec2 ndc) { return inverse_view_proj * glm::vec4(ndc, 1.0f, 1.0f); };
    const float w_sign = far_point({0.0f, 0.0f}).w < 0.0f ? -1.0f : 1.0f;
    auto height = [&](glm::vec2 ndc) {
        const glm::vec4 p = far_point(ndc);
        return (p.y - eye.y * p.w) * w_sign;
    };
    const glm::vec2 screen[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    std::vector<glm::vec2> outline;
    for (int i = 0; i < 4; ++i) {
        const glm::vec2 a = screen[i], b = screen[(i + 1) % 4];
        const float ha = height(a), hb = height(b);
        if (ha >= 0.0f) outline.push_back(a);
        if ((ha >= 0.0f) != (hb >= 0.0f)) outline.push_back(a + (b - a) * (ha / (ha - hb)));
    }
    if (outline.size() < 3) outline.clear();
    return outline;
}

}  // namespace wp
