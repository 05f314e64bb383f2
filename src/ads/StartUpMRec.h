// On the start-up scene's canvas: during the start-up wait, the start-up medium rectangle
// after 5 s and an app-open ad after 10 s (game time). The two steps are scheduled by name
// each time the component is enabled; disabling it (the start-up scene closing) hides the
// medium rectangle but leaves steps already scheduled in place.
#pragma once

#include "platform/engine/component.h"

class StartUpMRec : public wp::Component {
public:
    static constexpr double MRecDelay = 5.0;  // [Units: s of game time]
    static constexpr double AppOpenDelay = 10.0;  // [Units: s of game time]

    // Schedules ShowStartUpMRec and ShowAppOpen.
    void on_enable() override;
    // HideMRec.
    void on_disable() override;

    // "enable big banner startup" and EnableBigBannerStartUp ("True"/"False"); when set,
    // "Inside MRec function" and ShowStarterMrec.
    void ShowStartUpMRec();
    // The facade's ShowAppOpen.
    void ShowAppOpen();
};
