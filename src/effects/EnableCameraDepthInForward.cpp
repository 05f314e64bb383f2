/*
 * Looks up the object's camera at start and throws if there is none. Calling Set again is
 * harmless, since it replaces only a mode of none.
 */
#include "effects/EnableCameraDepthInForward.h"

#include "platform/engine/handle.h"
#include "platform/graphics/camera.h"

void EnableCameraDepthInForward::start() {
    Set();
}

void EnableCameraDepthInForward::Set() {
    auto* camera = get_component<wp::Camera>();
    if (camera == nullptr) throw wp::MissingReference("no camera on '" + name() + "'");
    if (camera->depth_texture_mode == wp::DepthTextureNone)
        camera->depth_texture_mode = wp::DepthTextureDepth;
}
