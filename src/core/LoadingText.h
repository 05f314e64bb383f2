// The loading screen's cycling text: shows each of `loadingStrings` for 3 s of game time
// in turn and keeps the last one.
#pragma once

#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/engine/routine.h"
#include "platform/ui/text_widget.h"

class LoadingText : public wp::Component {
public:
    wp::Handle<wp::TextWidget> text;
    std::vector<std::string> loadingStrings = std::vector<std::string>(5);
    // Index of the text now shown.
    int count = 0;

    void awake() override;
    wp::Routine UpdateLoadingText();

private:
    // Built once and reused by every run of the routine.
    const wp::WaitAwaiter wait_ = wp::wait_seconds(3);
};
