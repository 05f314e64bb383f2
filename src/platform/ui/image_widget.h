// ImageWidget: a picture on the screen with a fill amount (bars and rings).
#pragma once

#include <algorithm>
#include <string>

#include <glm/vec4.hpp>

#include "platform/engine/component.h"

namespace wp {

class ImageWidget : public Component {
public:
    // Fraction shown, 0 to 1; a value outside is stored as the nearest bound.
    float fill_amount() const { return fill_; }
    void set_fill_amount(float fill) { fill_ = std::clamp(fill, 0.0f, 1.0f); }
    // The picture shown (an asset name).
    const std::string& sprite() const { return sprite_; }
    void set_sprite(std::string sprite) { sprite_ = std::move(sprite); }
    glm::vec4 color{1.0f};

private:
    float fill_ = 1.0f;
    std::string sprite_;
};

}  // namespace wp
