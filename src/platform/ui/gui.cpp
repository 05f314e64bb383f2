/*
 * Keeps one pointer to the current Gui, which a Scope swaps in its constructor and puts back in
 * its destructor, so nested scopes must end in reverse order.
 */
#include "platform/ui/gui.h"

namespace wp {
namespace {

// Draws nothing; every control keeps its value.
class NoGui final : public Gui {
public:
    void label(std::string_view, const GuiStyle*) override {}
    float horizontal_scrollbar(float value, float, float, float, float) override { return value; }
    bool toggle(bool value, std::string_view) override { return value; }
    bool button(std::string_view) override { return false; }
};

// The starting target, so current() has an object to return before any Scope exists.
NoGui no_gui;
Gui* current_gui = &no_gui;

}  // namespace

Gui& Gui::current() {
    return *current_gui;
}

Gui::Scope::Scope(Gui& gui) : previous_(current_gui) {
    current_gui = &gui;
}

Gui::Scope::~Scope() {
    current_gui = previous_;
}

}  // namespace wp
