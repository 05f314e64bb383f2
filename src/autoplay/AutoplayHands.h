// The autoplay bot's hands: everything it does goes through the player's input (the same
// PlayerInput a keyboard, a mouse, a finger or a game controller feeds), within one game
// frame. A click is a press and release of the pointer on the window; a key tap holds the
// key for one frame; walking is the controller's left stick with the camera turned by
// the right one, so the character moves as a player's does.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

namespace wp {
class Engine;
class PlayerInput;
class UiScreen;
}  // namespace wp

class AutoplayHands {
public:
    // Starts a frame: lets go of the keys tapped in the frame before.
    void begin(wp::PlayerInput& input, const wp::Engine& engine, const wp::UiScreen& screen);

    // A press and release of the pointer at `window_point` (window pixels).
    void click(glm::vec2 window_point);
    // Holds `key` ("J", "E", "Q", "Space") for this frame.
    void tap(std::string_view key);
    // Pushes the left stick (x right, y forward, relative to the camera, length up to 1)
    // and turns the camera by `turn` degrees this frame; `sprint` holds the sprint button.
    void walk(glm::vec2 stick, float turn, bool sprint);
    // Lets go of the stick.
    void stand() { walk({0.0f, 0.0f}, 0, false); }

private:
    wp::PlayerInput* input_ = nullptr;
    const wp::Engine* engine_ = nullptr;
    const wp::UiScreen* screen_ = nullptr;
    std::vector<std::string> tapped_;  // keys held since the last frame
};
