/*
 * Looks for a spot near the player where the navigation mesh can be reached, trying fresh random
 * samples until one succeeds or the tries run out. A timer set in start runs the search once, and
 * AIManger::Ondeath runs it again through Instance. Every try overwrites poolindex and
 * m_PositionToSpawn, and PlayerManager must already have a current player.
 */
#include "missions/AiSpawningmanger.h"

#include "core/LogText.h"
#include "gameplay/PlayerManager.h"
#include "missions/Ai_Spawner.h"
#include "platform/engine/random.h"
#include "platform/nav/nav_mesh.h"
#include "platform/store/debug_log.h"
#include "platform/store/prefs.h"

wp::StaticRef<AiSpawningmanger> AiSpawningmanger::Instance;

void AiSpawningmanger::awake() {
    Instance = this;
}

void AiSpawningmanger::start() {
    invoke("AispawnNavmesh", 4.0, [this] { AispawnNavmesh(); });
}

bool AiSpawningmanger::AispawnNavmesh() {
    // Each failed try runs the whole step again (kind, then point); the "else" lines of the
    // failed tries follow the outcome, as the nested tries unwind.
    int failures = 0;
    bool found = false;
    while (failures < MaxTries) {
        poolindex = wp::Prefs::get_int("CurrentLevel");
        // A stored 5 is used as it is; a stored 9 is replaced by a random kind from 0 to 7, drawn
        // anew on each try.
        if (poolindex > 7) poolindex = wp::Random::current().range(0, Ai_Spawner::KindCount);
        const glm::vec3 player = PlayerManager::Instance->CurrentPlayer->transform().position();
        m_PositionToSpawn =
            player + wp::Random::current().inside_unit_sphere() * static_cast<float>(m_MaxRadius);
        if (auto point =
                wp::NavMesh::current().sample_position(m_PositionToSpawn, SearchDistance)) {
            wp::log("Position output is " + LogText::Point(*point));
            wp::log("inside if statement");
            found = true;
            break;
        }
        ++failures;
    }
    if (!found)
        wp::log("no navigation-mesh point within " + LogText::Number(SearchDistance) +
                " m of the player after " + std::to_string(MaxTries) + " tries");
    // Success on the third try writes two of these lines, a complete failure 30.
    for (int i = 0; i < failures; ++i) wp::log("inside else statement");
    return found;
}
