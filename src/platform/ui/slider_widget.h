// SliderWidget: a bar showing a value between 0 and a maximum (health bars). The windowed
// front end draws it as a dark track filled to value / maximum.
#pragma once

#include <algorithm>

#include <glm/vec4.hpp>

#include "platform/engine/component.h"

namespace wp {

class SliderWidget : public Component {
public:
    static constexpr float min_value() { return 0.0f; }
    float max_value() const { return max_; }
    // A maximum below 0 is stored as 0; the value is brought back under a lower maximum.
    void set_max_value(float max) {
        max_ = std::max(max, 0.0f);
        value_ = std::min(value_, max_);
    }
    float value() const { return value_; }
    // A value outside 0 .. maximum is stored as the nearest bound.
    void set_value(float value) { value_ = std::clamp(value, 0.0f, max_); }
    // The share of the track that is filled, 0 to 1 (0 with a maximum of 0).
    float fraction() const { return max_ > 0 ? value_ / max_ : 0.0f; }
    glm::vec4 color{0.85f, 0.15f, 0.12f, 1.0f};  // the fill

private:
    float max_ = 1.0f;
    float value_ = 0.0f;
};

}  // namespace wp
