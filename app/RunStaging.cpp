/*
 * Stages a run for its options through two apply calls that can be repeated: each remembers what
 * it has done, so calling again only picks up what is new or still waiting.
 */
#include "app/RunStaging.h"

#include <cstdio>

#include "effects/MirrorReflection.h"
#include "effects/TempCameraMove.h"
#include "gameplay/PlayerManager.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/scene.h"
#include "scenes/PoolStaging.h"

void ReflectionsOff::apply(wp::Engine& engine) {
    if (!on_) return;
    // Scenes loaded later bring new instance ids, so their reflections are caught on a later call.
    for (wp::Scene* scene : engine.loaded_scenes())
        for (MirrorReflection* m : scene->find_components<MirrorReflection>(true))
            if (seen_.insert(m->instance_id()).second) m->enableMirrorReflection = false;
}

void CrowdStaging::apply() {
    if (!pending_ || !PlayerManager::Instance) return;
    const wp::GameObject* character = PlayerManager::Instance->CurrentPlayer.get();
    if (character == nullptr) return;
    // Stays set while there is no character, so the next call tries again.
    pending_ = false;
    const size_t count =
        PoolStaging::HandOutEveryCopy(character->transform().position(), 40.0f).size();
    std::fprintf(stderr, "wildpaw: %zu pooled creatures handed out\n", count);
}

bool FreeCameraOn(const wp::Engine& engine) {
    const TempCameraMove* free = engine.find_component<TempCameraMove>();
    return free != nullptr && free->is_running();
}
