// The back button of the ad test scene: at start it asks the ad facade for the in-play top
// banner; shiftbackseen() (bound to the button) goes back to "AdsTesting" at once, without
// the loading screen.
#pragma once

#include "platform/engine/component.h"

class backseen : public wp::Component {
public:
    void start() override;
    void shiftbackseen();
};
