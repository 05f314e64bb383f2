// Makes the camera on the same object render a depth texture (depth only), for shaders
// that read the scene's depth (the water's shore-line foam). A camera that already renders
// one is left as it is.
#pragma once

#include "platform/engine/component.h"

class EnableCameraDepthInForward : public wp::Component {
public:
    void start() override;
    void Set();
};
