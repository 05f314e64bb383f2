// A smoothed frame-rate readout: each frame the kept frame time moves a tenth of the way
// to the last drawn frame's real length, and `fpsText` shows the ceiling of its inverse.
// Real time, not game time: a paused game still draws its frames.
#pragma once

#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/ui/text_widget.h"

class ShowFPS : public wp::Component {
public:
    wp::Handle<wp::TextWidget> fpsText;
    float deltaTime = 0;  // the smoothed frame time [Units: s]

    void update() override;
};
