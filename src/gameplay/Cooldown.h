// Drains a cooldown ring while `coolingDown` is set (the designer sets it).
#pragma once

#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/ui/image_widget.h"

class Cooldown : public wp::Component {
public:
    wp::Handle<wp::ImageWidget> cooldown;
    bool coolingDown = false;
    float waitTime = 30;

    void update() override;
};
