#include "core/LoadingText.h"

#include "platform/store/debug_log.h"

void LoadingText::awake() {
    if (loadingStrings.empty()) {
        // Nothing to show; the designer is expected to give at least one text.
        wp::log_error("LoadingText on '" + name() + "' has no loading strings");
        return;
    }
    text->set_text(loadingStrings[0]);
    start_routine(UpdateLoadingText());
}

wp::Routine LoadingText::UpdateLoadingText() {
    for (;;) {
        co_await wait_;
        count = count + 1;
        if (count >= static_cast<int>(loadingStrings.size())) co_return;  // the last one stays
        text->set_text(loadingStrings[static_cast<size_t>(count)]);
    }
}
