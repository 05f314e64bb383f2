/*
 * Asks for the banner once at start and loads the scene directly through the engine.
 */
#include "effects/backseen.h"

#include "ads/MaxAdManager.h"
#include "core/SceneTable.h"
#include "platform/engine/engine.h"

void backseen::start() {
    MaxAdManager::Instance->GPInvokeBanner();
}

void backseen::shiftbackseen() {
    wp::Engine::current().load_scene(SceneTable::AdsTesting);
}
