/*
 * Passes the bot's actions to the player's input. The pointers are borrowed and start out null, so
 * begin must run before the other methods.
 */
#include "autoplay/AutoplayHands.h"

#include <algorithm>

#include "platform/input/player_input.h"

void AutoplayHands::begin(wp::PlayerInput& input, const wp::Engine& engine,
                          const wp::UiScreen& screen) {
    input_ = &input;
    engine_ = &engine;
    screen_ = &screen;
    for (const std::string& key : tapped_) input.key_up(key);
    tapped_.clear();
}

void AutoplayHands::click(glm::vec2 window_point) {
    input_->pointer_down(*engine_, window_point, *screen_);
    input_->pointer_up(window_point, *screen_);
}

void AutoplayHands::tap(std::string_view key) {
    // A repeated tap within a frame is dropped, so the key gets one down and one up.
    if (std::find(tapped_.begin(), tapped_.end(), key) != tapped_.end()) return;
    input_->key_down(key);
    tapped_.emplace_back(key);
}

void AutoplayHands::walk(glm::vec2 stick, float turn, bool sprint) {
    input_->set_controller_move(stick);
    input_->set_controller_sprint(sprint);
    // The turn is added, while stick and sprint are replaced on each call.
    if (turn != 0) input_->add_look(turn);
}
