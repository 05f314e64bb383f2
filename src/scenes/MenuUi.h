// A small builder for a scene's widgets (the main menu's, and the play HUD's nodes): nodes
// with a screen layout, images, texts, buttons and panels, all under one canvas. Sizes and
// offsets are reference pixels of the 1280x720 screen (anchor: 0,0 top-left to 1,1
// bottom-right).
#pragma once

#include <functional>
#include <string>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

namespace wp {
class ButtonWidget;
class GameObject;
class ImageWidget;
class Scene;
class TextWidget;
}  // namespace wp

namespace GameScenes {

struct MenuUi {
    wp::Scene& scene;
    wp::GameObject* canvas;

    // `parent` null means the canvas.
    wp::GameObject* Node(const std::string& name, wp::GameObject* parent, glm::vec2 anchor,
                         glm::vec2 offset, glm::vec2 size, bool visible = true) const;
    wp::ImageWidget* Image(const std::string& name, wp::GameObject* parent, glm::vec2 anchor,
                           glm::vec2 offset, glm::vec2 size, glm::vec4 color) const;
    wp::TextWidget* Text(const std::string& name, wp::GameObject* parent, glm::vec2 anchor,
                         glm::vec2 offset, const std::string& text,
                         glm::vec2 size = {420, 36}) const;
    wp::ButtonWidget* Button(const std::string& name, wp::GameObject* parent, glm::vec2 anchor,
                             glm::vec2 offset, const std::string& label,
                             std::function<void()> action, glm::vec2 size = {200, 60}) const;
    // A hidden panel at the centre of the screen, opaque and with its title near the top, on
    // `layer` so that it stands above what lies below it. A menu (layer 0) takes the presses
    // on it; a pop-up (a higher layer) is modal and takes every press on the screen.
    wp::GameObject* Panel(const std::string& name, const std::string& title,
                          glm::vec2 size = {640, 420}, int layer = 1) const;
};

}  // namespace GameScenes
