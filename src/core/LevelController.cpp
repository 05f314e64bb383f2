/*
 * Turns a level number into a scene load on the current engine.
 */
#include "core/LevelController.h"

#include "core/SceneTable.h"
#include "platform/engine/engine.h"

void LevelController::LoadLevel(int levelIndex) {
    wp::Engine::current().load_scene(SceneTable::Level(levelIndex));
}
