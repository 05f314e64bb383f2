/*
 * Scatters an object around its Root: awake takes the radius from the Ai_Spawner when Root is
 * already set, otherwise m_MaxRadius stands, and each enabling picks a new place.
 */
#include "missions/NavigationChecker.h"

#include "missions/Ai_Spawner.h"
#include "platform/engine/random.h"
#include "platform/nav/nav_mesh.h"
#include "platform/store/debug_log.h"

void NavigationChecker::awake() {
    if (wp::GameObject* root = Root.get())
        if (auto* zone = root->get_component<Ai_Spawner>()) m_MaxRadius = zone->T_Radius;
}

// Goes straight from where it is to the new point: with no point found it stays put.
void NavigationChecker::on_enable() {
    navmeshcheck();
}

bool NavigationChecker::navmeshcheck() {
    if (!Root) Root = game_object()->parent();
    const glm::vec3 centre = Root->transform().position();
    // Each try draws a fresh sample around the centre and accepts a mesh point up to
    // SearchDistance from it; as that is 100, the object can end up farther out than m_MaxRadius.
    for (int attempt = 0; attempt < MaxTries; ++attempt) {
        m_PositionToSpawn = centre + wp::Random::current().inside_unit_sphere() * m_MaxRadius;
        if (auto point =
                wp::NavMesh::current().sample_position(m_PositionToSpawn, SearchDistance)) {
            transform().set_position(*point);
            return true;
        }
    }
    wp::log("no navigation-mesh point near " + Root->name() + " after " + std::to_string(MaxTries) +
            " tries; '" + name() + "' stays where it is");
    return false;
}
