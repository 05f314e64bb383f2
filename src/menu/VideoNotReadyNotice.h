// VideoNotReadyNotice: the line a reward offer shows when it is pressed before a rewarded
// video is ready, so the player knows to try again rather than wonder why nothing came.
// The line stands for a few seconds of real time (the menu may be paused) and goes with
// its pop-up.
#pragma once

#include <string_view>

#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/engine/routine.h"
#include "platform/ui/text_widget.h"

class VideoNotReadyNotice : public wp::Component {
public:
    static constexpr std::string_view kText = "Video not ready, try again in a moment";
    // How long the line stands. [Units: s of real time]
    static constexpr double kShowSeconds = 2.5;

    wp::Handle<wp::TextWidget> message;  // hidden until shown

    // Shows the line (again, for the full time) and writes it to the debug log.
    void Show();
    void on_disable() override;

private:
    wp::Routine HideLater(int showing);
    int shown = 0;  // counts the showings, so that only the last one hides the line
};
