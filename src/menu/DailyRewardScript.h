// The main menu's daily rewards. So far only the flag play sets: once a play scene has
// run, the menu may open its daily-reward pop-up by itself for the rest of the run.
#pragma once

#include "platform/engine/component.h"

class DailyRewardScript : public wp::Component {
public:
    static bool activedialog;
};
