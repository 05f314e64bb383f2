/*
 * Polls the keys once a frame and applies each held one straight to the transform. Moves come
 * before turns, so a turn steers the movement from the next frame on.
 */
#include "effects/TempCameraMove.h"

#include <glm/gtc/quaternion.hpp>

#include "platform/engine/engine.h"
#include "platform/engine/transform.h"
#include "platform/input/key_state.h"

void TempCameraMove::update() {
    using wp::KeyState;
    const float dt = wp::Engine::current().delta_time();
    wp::Transform& t = transform();
    // Moves along the object's own axes.
    auto move = [&t](const glm::vec3& local) {
        t.set_position(t.position() + t.rotation() * local);
    };
    // At a speed of 200 a frame of 0.02 s gives a step of 4; opposite keys cancel out.
    const float step = speed * dt;
    if (KeyState::held("w")) move({0, 0, step});
    if (KeyState::held("s")) move({0, 0, -step});
    if (KeyState::held("a")) move({-step, 0, 0});
    if (KeyState::held("d")) move({step, 0, 0});

    const float turn = glm::radians(rotateSpeed * dt);
    auto tilt = [&t](float radians) {
        t.set_rotation(t.rotation() * glm::angleAxis(radians, glm::vec3(1, 0, 0)));
    };
    // The world turn multiplies on the left, the local one in tilt on the right; swapped, yaw
    // would follow the tilted axis.
    auto yaw = [&t](float radians) {
        t.set_rotation(glm::angleAxis(radians, glm::vec3(0, 1, 0)) * t.rotation());
    };
    if (KeyState::held("up")) tilt(-turn);
    if (KeyState::held("down")) tilt(turn);
    if (KeyState::held("left")) yaw(-turn);
    if (KeyState::held("right")) yaw(turn);
}
