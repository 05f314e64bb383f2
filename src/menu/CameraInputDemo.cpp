/*
 * Steps an index around a ring of look points and tweens the camera object to the one chosen. Both
 * directions change PlayerIndex and pass it to MoveTo, which checks it before use. Only a forward
 * step also saves it in currentPlayer, the point Next_Function_Start returns to.
 */
#include "menu/CameraInputDemo.h"

#include <string>

#include "platform/engine/game_object.h"
#include "platform/store/debug_log.h"
#include "platform/ui/tween.h"

wp::StaticRef<CameraInputDemo> CameraInputDemo::instance;

void CameraInputDemo::awake() {
    instance = this;
}

void CameraInputDemo::start() {
    if (PlayerIndex == -1 && StartPlayer) StartPlayer->set_active(true);
}

void CameraInputDemo::MoveTo(int k) {
    if (k < 0 || k >= static_cast<int>(LookPosition.size()) ||
        !LookPosition[static_cast<size_t>(k)]) {
        wp::log_error("camera rig: no look point " + std::to_string(k));
        return;
    }
    if (!CameraLook) return;
    const wp::Transform& target = LookPosition[static_cast<size_t>(k)]->transform();
    wp::tween_position(*CameraLook, target.position(), MovingTime);
    wp::tween_rotation(*CameraLook, target.rotation(), MovingTime);
}

void CameraInputDemo::Next_Function() {
    PlayerIndex += 1;
    // With three points, index 2 steps to 3 and wraps to 0. An empty list also gives 0, which
    // MoveTo rejects.
    if (PlayerIndex >= static_cast<int>(LookPosition.size())) PlayerIndex = 0;
    currentPlayer = PlayerIndex;
    MoveTo(PlayerIndex);
    if (NextButton) NextButton->set_active(false);
    // One forward move at a time: the button comes back when this one has ended.
    invoke("NextActive", MovingTime, [this] { NextActive(); });
}

void CameraInputDemo::Previous_Function() {
    PlayerIndex -= 1;
    // From 0 this wraps to the last point; an empty list gives -1, which MoveTo rejects.
    if (PlayerIndex < 0) PlayerIndex = static_cast<int>(LookPosition.size()) - 1;
    MoveTo(PlayerIndex);
}

void CameraInputDemo::Next_Function_Start() {
    PlayerIndex = currentPlayer;
    MoveTo(PlayerIndex);
}

void CameraInputDemo::NextActive() {
    if (NextButton) NextButton->set_active(true);
}
