// RecordingGui: the headless Gui. It records every control drawn, in order, so tests and
// tools can read a panel back, and plays the player's part from answers set beforehand
// (a drag of the n-th scroll bar, a click of a toggle or a button). Without an answer each
// control keeps its value.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/ui/gui.h"

namespace wp {

struct GuiCall {
    enum class Kind { Label, Scrollbar, Toggle, Button };
    Kind kind = Kind::Label;
    std::string text;  // labels, toggles, buttons
    std::optional<GuiStyle> style;  // labels drawn with a style
    float value = 0;  // scroll bars: the value returned; toggles: 1 on, 0 off
    float thumb_size = 0, left = 0, right = 0, width = 0;  // scroll bars
};

class RecordingGui final : public Gui {
public:
    // Forgets the calls recorded so far (once per drawn frame, before run_gui()).
    void begin_frame() { calls_.clear(); }
    const std::vector<GuiCall>& calls() const { return calls_; }
    // The texts of the labels recorded, in order.
    std::vector<std::string> labels() const;
    // The calls of one kind, in order.
    std::vector<GuiCall> calls_of(GuiCall::Kind kind) const;

    // Answers, each used once: the `index`-th scroll bar drawn after the next begin_frame()
    // (0-based) returns `value`; the toggle with `text` returns `on`; the button with `text`
    // reports a press.
    void drag_scrollbar(int index, float value);
    void set_toggle(std::string text, bool on);
    void press_button(std::string text);

    void label(std::string_view text, const GuiStyle* style = nullptr) override;
    float horizontal_scrollbar(float value, float thumb_size, float left, float right,
                               float width) override;
    bool toggle(bool value, std::string_view text) override;
    bool button(std::string_view text) override;

private:
    void record_switch(GuiCall::Kind kind, std::string_view text, bool on);

    std::vector<GuiCall> calls_;
    std::vector<std::pair<int, float>> drags_;
    std::vector<std::pair<std::string, bool>> toggles_;
    std::vector<std::string> presses_;
};

}  // namespace wp
