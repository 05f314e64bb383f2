// On the hidden reflection camera of MirrorReflection: the mirrored view swaps the winding
// of every triangle, so back-face culling is inverted while this camera draws; after each
// draw the camera's target becomes the shared reflection texture.
#pragma once

#include "platform/engine/component.h"
#include "platform/graphics/camera.h"

class ReflectionCameraControl : public wp::Component, public wp::CameraRenderHooks {
public:
    void on_pre_render(wp::Camera& camera) override;
    void on_post_render(wp::Camera& camera) override;
    void on_destroy() override;
};
