// Pressing a button by name at its listeners. `wp::press_button` presses as a player's key
// does and refuses a button under a dialog; the tests of what a panel's buttons do while
// another panel stands reach them here, past the screen.
#pragma once

#include <functional>
#include <string_view>

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/scene.h"
#include "platform/ui/button_widget.h"

namespace testing_support {

// The first shown button of this name in the active scene, or nullptr (several objects may
// share a name, as each tutorial step's "Next" button does).
inline wp::ButtonWidget* ShownButton(const wp::Engine& engine, std::string_view name) {
    std::function<wp::ButtonWidget*(wp::GameObject&)> walk =
        [&](wp::GameObject& o) -> wp::ButtonWidget* {
        if (!o.active_self()) return nullptr;
        if (o.name() == name)
            if (auto* b = o.get_component<wp::ButtonWidget>()) return b;
        for (const auto& child : o.children())
            if (wp::ButtonWidget* b = walk(*child)) return b;
        return nullptr;
    };
    for (const auto& root : engine.active_scene()->roots())
        if (wp::ButtonWidget* b = walk(*root)) return b;
    return nullptr;
}

// Clicks the first shown button of this name; false when none is shown or its click does
// not run (it is not interactable).
inline bool ClickShown(const wp::Engine& engine, std::string_view name) {
    wp::ButtonWidget* b = ShownButton(engine, name);
    return b != nullptr && b->click();
}

}  // namespace testing_support
