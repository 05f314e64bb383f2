#include "platform/ui/button_widget.h"

#include "platform/engine/engine.h"

namespace wp {

bool ButtonWidget::click() {
    if (!interactable_ || !is_running()) return false;
    // A listener may change the list (or destroy the button): run a copy.
    const std::vector<std::function<void()>> listeners = listeners_;
    for (const auto& listener : listeners) Engine::guarded("a button click", this, listener);
    return true;
}

}  // namespace wp
