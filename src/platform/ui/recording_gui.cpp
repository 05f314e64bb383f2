/*
 * Answers each control from queues filled beforehand and appends what was drawn to one list of
 * calls. An answer is looked up when its control is drawn, by index for scroll bars and by exact
 * text for toggles and buttons, and is erased once used. An answer that matches no control stays
 * queued across frames, since begin_frame() clears just the calls.
 */
#include "platform/ui/recording_gui.h"

#include <algorithm>

namespace wp {

std::vector<std::string> RecordingGui::labels() const {
    std::vector<std::string> out;
    for (const GuiCall& c : calls_)
        if (c.kind == GuiCall::Kind::Label) out.push_back(c.text);
    return out;
}

std::vector<GuiCall> RecordingGui::calls_of(GuiCall::Kind kind) const {
    std::vector<GuiCall> out;
    std::copy_if(calls_.begin(), calls_.end(), std::back_inserter(out),
                 [kind](const GuiCall& c) { return c.kind == kind; });
    return out;
}

void RecordingGui::drag_scrollbar(int index, float value) {
    drags_.emplace_back(index, value);
}

void RecordingGui::set_toggle(std::string text, bool on) {
    toggles_.emplace_back(std::move(text), on);
}

void RecordingGui::press_button(std::string text) {
    presses_.push_back(std::move(text));
}

void RecordingGui::record_switch(GuiCall::Kind kind, std::string_view text, bool on) {
    GuiCall c;
    c.kind = kind;
    c.text = text;
    c.value = on ? 1.0f : 0.0f;
    calls_.push_back(std::move(c));
}

void RecordingGui::label(std::string_view text, const GuiStyle* style) {
    GuiCall c;
    c.text = text;
    if (style != nullptr) c.style = *style;
    calls_.push_back(std::move(c));
}

float RecordingGui::horizontal_scrollbar(float value, float thumb_size, float left, float right,
                                         float width) {
    // This bar's index is the number of scroll bars already recorded, so it must be taken before
    // the bar's own call is added; it restarts at 0 when begin_frame() empties the list.
    const int index = static_cast<int>(calls_of(GuiCall::Kind::Scrollbar).size());
    if (auto it = std::find_if(drags_.begin(), drags_.end(),
                               [index](const auto& d) { return d.first == index; });
        it != drags_.end()) {
        // A drag to 15 on a bar from 0 to 10 returns 10; without a drag the value goes back
        // unclamped.
        value = std::clamp(it->second, left, right);
        drags_.erase(it);
    }
    GuiCall c;
    c.kind = GuiCall::Kind::Scrollbar;
    c.value = value;
    c.thumb_size = thumb_size;
    c.left = left;
    c.right = right;
    c.width = width;
    calls_.push_back(c);
    return value;
}

bool RecordingGui::toggle(bool value, std::string_view text) {
    // With two answers for the same text, the one set first is used and the other waits for the
    // next draw.
    if (auto it = std::find_if(toggles_.begin(), toggles_.end(),
                               [text](const auto& t) { return t.first == text; });
        it != toggles_.end()) {
        value = it->second;
        toggles_.erase(it);
    }
    record_switch(GuiCall::Kind::Toggle, text, value);
    return value;
}

bool RecordingGui::button(std::string_view text) {
    // Erases a single press, so a text queued twice reports a press on two draws.
    const auto it = std::find(presses_.begin(), presses_.end(), text);
    const bool pressed = it != presses_.end();
    if (pressed) presses_.erase(it);
    record_switch(GuiCall::Kind::Button, text, pressed);
    return pressed;
}

}  // namespace wp
