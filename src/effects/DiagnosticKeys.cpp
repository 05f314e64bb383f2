/*
 * Polls three keys each frame and toggles what they control, reading the current state from the
 * objects instead of storing it.
 */
#include "effects/DiagnosticKeys.h"

#include "effects/TempCameraMove.h"
#include "platform/actors/character_controller.h"
#include "platform/engine/game_object.h"
#include "platform/input/key_state.h"

namespace {

void flip(const wp::Handle<wp::GameObject>& object) {
    if (wp::GameObject* o = object.get()) o->set_active(!o->active_self());
}

}  // namespace

void DiagnosticKeys::update() {
    using wp::KeyState;
    if (KeyState::pressed("f3")) flip(fpsDisplay);
    if (KeyState::pressed("f4")) flip(tuningPanel);
    if (KeyState::pressed("f5")) {
        TempCameraMove* free = freeCamera.get();
        // Without a free camera F5 changes nothing, so the follow camera is not turned off with no
        // replacement.
        if (free == nullptr) return;
        const bool to_free = !free->enabled();
        free->set_enabled(to_free);
        if (wp::FollowCamera* follow = followCamera.get()) follow->set_enabled(!to_free);
    }
}
