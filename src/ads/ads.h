// The ad step of the in-play ad dialog, on its ad loading panel: enabled with the panel, it
// lets play run, hides the dialog's close button, asks for the play-side interstitial and
// then gives the dialog its close button back in place of the continue button. Its waits
// count real time, so the step ends even while play stands still.
#pragma once

#include "platform/engine/component.h"
#include "platform/engine/routine.h"

class ads : public wp::Component {
public:
    // Play runs (PlayRun::LetPlayRun); starts AdTime; the dialog hides its close button.
    void on_enable() override;

private:
    // 0.5 s, the line "ad time 1" and the interstitial, 0.2 s, then on the dialog: pannelOff,
    // close shown, ContinueBtn hidden; last, this panel hides itself.
    wp::Routine AdTime();
};
