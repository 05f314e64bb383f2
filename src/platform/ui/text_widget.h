// TextWidget: a retained text on the screen. The windowed front end draws it; headless
// runs and tests read it back.
#pragma once

#include <string>

#include "platform/engine/component.h"

namespace wp {

class TextWidget : public Component {
public:
    TextWidget() = default;
    explicit TextWidget(std::string text) : text_(std::move(text)) {}

    const std::string& text() const { return text_; }
    void set_text(std::string text) { text_ = std::move(text); }

private:
    std::string text_;
};

}  // namespace wp
