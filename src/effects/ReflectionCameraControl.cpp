/*
 * Brackets each draw of the reflection camera with a render-state switch, set before and cleared
 * after.
 */
#include "effects/ReflectionCameraControl.h"

#include "effects/MirrorReflection.h"
#include "platform/graphics/render_state.h"

void ReflectionCameraControl::on_pre_render(wp::Camera& /*camera*/) {
    wp::RenderState::set_invert_culling(true);
}

void ReflectionCameraControl::on_post_render(wp::Camera& camera) {
    camera.target_texture = MirrorReflection::m_ReflectionTexture;
    wp::RenderState::set_invert_culling(false);
}

// Clears the switch in case the object goes between the two hooks, which would leave culling
// inverted.
void ReflectionCameraControl::on_destroy() {
    wp::RenderState::set_invert_culling(false);
}
