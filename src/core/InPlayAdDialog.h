// The in-play ad dialog as its ad step reaches it: the step (on the dialog's loading panel)
// sits with the ads, below play, and the dialog installs its two steps here when it is made.
// Before any dialog was made both steps do nothing.
#pragma once

class InPlayAdDialog {
public:
    using Step = void (*)();

    // The dialog, when it is made. A reset of the statics takes the steps away.
    static void Set(Step adStepStarts, Step adStepEnds);
    // The ad step starts: the dialog hides its close button.
    static void AdStepStarts();
    // The ad was asked for: the dialog gives its close button back in place of continuing.
    static void AdStepEnds();
};
