// Gui: immediate-mode panels for on_gui(). A component's on_gui() calls the controls below
// in order; each control is laid out under the one before (top-left, one column) and
// returns what the player did with it this frame. The windowed front end implements it
// with Dear ImGui; RecordingGui (recording_gui.h) records the calls for headless runs and
// tests. Reached as Gui::current(): outside a front end's drawing that is a Gui that draws
// nothing and hands every value back unchanged.
//
// The front end, once per drawn frame after the scene and the widgets:
//   Gui::Scope scope(my_gui);   // makes it current
//   engine.run_gui();           // on_gui() of every running component
#pragma once

#include <string_view>

#include <glm/vec4.hpp>

namespace wp {

// How a label's text looks.
struct GuiStyle {
    int font_size = 0;  // [Units: reference pixels] 0: the panel's font
    glm::vec4 text_color{1.0f, 1.0f, 1.0f, 1.0f};  // RGBA 0..1
};

class Gui {
public:
    virtual ~Gui() = default;

    // A line of text; `style` (optional) sets its size and colour.
    virtual void label(std::string_view text, const GuiStyle* style = nullptr) = 0;
    // A horizontal scroll bar `width` wide whose thumb covers `thumb_size` of the range;
    // returns the value after the player's drag. [Units: width in reference pixels]
    // [Limit: left <= right]
    virtual float horizontal_scrollbar(float value, float thumb_size, float left, float right,
                                       float width) = 0;
    // A check box with its text; returns the new state.
    virtual bool toggle(bool value, std::string_view text) = 0;
    // A push button; true in the frame it was pressed.
    virtual bool button(std::string_view text) = 0;

    // The Gui that on_gui() draws with now.
    static Gui& current();

    // Makes a Gui current for its lifetime, then restores the previous one.
    class Scope {
    public:
        explicit Scope(Gui& gui);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        Gui* previous_;
    };
};

}  // namespace wp
