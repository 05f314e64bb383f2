/*
 * Schedules the scene change at start; nextSceneName is read only when the delay ends.
 */
#include "core/MaxStarter.h"

#include "platform/ui/scene_loader.h"

void MaxStarter::start() {
    invoke("LoadNextScene", HandOverDelay, [this] { LoadNextScene(); });
}

void MaxStarter::LoadNextScene() {
    wp::SceneLoader::load_through_active(nextSceneName);
}
