/*
 * Sweeps a sphere upward from the character and calls Spawnobj on the zones it hits, so a zone
 * that stays in reach is called again each frame.
 */
#include "gameplay/TargetHandler.h"

#include <array>

#include "core/LogText.h"
#include "core/SpawnZone.h"
#include "platform/engine/handle.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/store/debug_log.h"

void TargetHandler::update() {
    std::array<wp::RaycastHit, MaxHits> hits{};
    // With radius 5 and distance 10 the sweep spans from 5 below the position to 15 above it.
    const int count = wp::Physics::sphere_cast_non_alloc(
        transform().position(), T_Radius, glm::vec3(0, 1, 0), SweepDistance, hits, TargetLayer);
    for (int i = 0; i < count; ++i) {
        wp::Collider* zone = hits[static_cast<size_t>(i)].collider;
        wp::log(zone->name() + LogText::Number(hits[static_cast<size_t>(i)].distance));
        auto* spawner = zone->game_object()->get_component<SpawnZone>();
        if (spawner == nullptr)
            throw wp::MissingReference("'" + zone->name() +
                                       "' is on a spawn-zone layer but has no spawner");
        spawner->Spawnobj();
    }
}
