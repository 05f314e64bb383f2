/*
 * Computes height and roll from absolute game time each frame, so no error builds up at uneven
 * frame rates.
 */
#include "effects/Boat.h"

#include <cmath>

#include "platform/engine/engine.h"
#include "platform/engine/euler_angles.h"
#include "platform/engine/transform.h"

void Boat::start() {
    orgY = transform().position().y;
}

void Boat::update() {
    const auto t = static_cast<float>(wp::Engine::current().game_time());
    wp::Transform& tr = transform();
    const glm::vec3 p = tr.position();
    // x and z are read back, so other code can still move the boat sideways.
    tr.set_position({p.x, orgY + moveDis * std::sin(t * waveSpeed), p.z});
    const glm::vec3 e = wp::euler_from_quat(tr.local_rotation());
    tr.set_local_rotation(wp::quat_from_euler({e.x, e.y, 3.0f * std::sin(t * waveSpeed + 1.5f)}));
}
