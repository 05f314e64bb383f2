/*
 * Adds a small turn each frame about the parent's Y axis; at 20 degrees per second, a full turn
 * takes 18 s.
 */
#include "menu/Turntable.h"

#include <glm/gtc/quaternion.hpp>

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"

void Turntable::update() {
    const float angle = glm::radians(degreesPerSecond * wp::Engine::current().delta_time());
    wp::Transform& t = transform();
    t.set_local_rotation(glm::angleAxis(angle, glm::vec3(0, 1, 0)) * t.local_rotation());
}
