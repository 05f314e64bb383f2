// What the autoplay bot sees of the screen: the buttons a player could press now and where,
// whether an ad covers the screen, the words and numbers on shown texts, how full the
// HUD's bars are, and the scene it is in (the world of a level: AutoplaySight.h). Everything
// here only looks; the bot acts through its hands (AutoplayHands.h), as a player would.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include <glm/vec2.hpp>

namespace wp {
class Engine;
class GameObject;
class UiScreen;
}  // namespace wp

class AutoplayEyes {
public:
    AutoplayEyes(const wp::Engine& engine, const wp::UiScreen& screen)
        : engine_(engine), screen_(screen) {}

    // Where a press on the button named `name` lands on it (window pixels): the button is
    // shown, interactable, on screen, and the topmost button at that point. Nothing when a
    // player could not press it now.
    std::optional<glm::vec2> press_point(std::string_view name) const;
    // The same for the first shown button whose name starts with `prefix` and ends with
    // `suffix` ("Day" ... "Collect"); `name`, when not null, gets its name.
    std::optional<glm::vec2> press_point_like(std::string_view prefix, std::string_view suffix,
                                              std::string* name = nullptr) const;
    // The shown object named `name` (active in the hierarchy), or nullptr.
    const wp::GameObject* shown(std::string_view name) const;
    // The whole number a shown text widget reads ("1250", "Price: 300"), or nothing.
    std::optional<int> number_in(std::string_view text_object) const;
    // The words a shown text widget reads ("Enemies Remaining: 2"); empty when not shown.
    std::string text_of(std::string_view text_object) const;
    // How full a shown bar or ring is (0 to 1), or nothing when it is not shown.
    std::optional<float> fill_of(std::string_view image_object) const;
    // The screen looked at (its size in window pixels).
    const wp::UiScreen& screen() const { return screen_; }
    // The active scene's name (empty between scenes).
    std::string scene() const;
    // A scene is being loaded: the loading screen covers everything.
    static bool loading();
    // A full-screen ad covers the game (a person cannot press through one).
    static bool full_screen_ad_up();

private:
    std::optional<glm::vec2> press_point_of(const wp::GameObject& object) const;
    // The press point of the first pressable button, in layout order, whose name `named`
    // accepts; `name`, when not null, gets that name.
    std::optional<glm::vec2> first_pressable(const std::function<bool(const std::string&)>& named,
                                             std::string* name) const;

    const wp::Engine& engine_;
    const wp::UiScreen& screen_;
};
