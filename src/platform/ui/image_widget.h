// ImageWidget: a picture on the screen with a fill amount (bars and rings).
#pragma once

#include <algorithm>
#include <memory>
#include <string>

#include <glm/vec4.hpp>

#include "platform/graphics/sprite.h"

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
    // A picture made at run time (a downloaded icon): drawn tinted by `color` in place of
    // the plain panel while set.
    const std::shared_ptr<const Sprite>& picture() const { return picture_; }
    void set_picture(std::shared_ptr<const Sprite> picture) { picture_ = std::move(picture); }
    glm::vec4 color{1.0f};

private:
    float fill_ = 1.0f;
    std::string sprite_;
    std::shared_ptr<const Sprite> picture_;
};

}  // namespace wp
