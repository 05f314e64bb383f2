// ButtonWidget: a pressable control. A click (from input, the renderer's hit test, a bot or
// a test) runs its listeners in order — only while the button is interactable and running.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/component.h"

namespace wp {

class ButtonWidget : public Component {
public:
    std::string label;

    bool interactable() const { return interactable_; }
    void set_interactable(bool value) { interactable_ = value; }
    void add_listener(std::function<void()> listener) { listeners_.push_back(std::move(listener)); }
    void clear_listeners() { listeners_.clear(); }
    // Presses the button; returns whether the listeners ran.
    bool click();

private:
    bool interactable_ = true;
    std::vector<std::function<void()>> listeners_;
};

}  // namespace wp
