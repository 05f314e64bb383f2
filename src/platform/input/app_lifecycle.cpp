/*
 * Signals update separate reasons for being away, and apply() combines them into a single
 * background state. on() applies it at once; poll() must keep being called, because a lost focus
 * starts to count only with time, without a further signal.
 */
#include "platform/input/app_lifecycle.h"

#include <string>

#include "platform/engine/engine.h"
#include "platform/input/input_journal.h"
#include "platform/store/debug_log.h"

namespace wp {

void AppLifecycle::on(Signal signal, double now) {
    switch (signal) {
        case Signal::AppBackground:
            os_background_ = true;
            break;
        case Signal::AppForeground:
            // Clears this reason only; a minimised window still keeps the app behind.
            os_background_ = false;
            break;
        case Signal::Minimised:
            minimised_ = true;
            break;
        case Signal::Hidden:
            hidden_ = true;
            break;
        case Signal::Restored:
        case Signal::Shown:
            // The player brought the window back: that is attention, whether or not the
            // window manager hands it the focus too.
            if (signal == Signal::Restored) minimised_ = false;
            if (signal == Signal::Shown) hidden_ = false;
            unfocused_ = false;
            break;
        case Signal::FocusLost:
            // A repeated loss keeps the first time, so it cannot restart the grace period.
            if (!unfocused_) focus_lost_at_ = now;
            unfocused_ = true;
            break;
        case Signal::FocusGained:
            unfocused_ = false;
            break;
    }
    apply(now);
}

void AppLifecycle::poll(double now) {
    apply(now);
}

void AppLifecycle::apply(double now) {
    // Focus lost at 10.0 s is not yet away at 11.9 s, but is at 12.0 s.
    const bool away = unfocused_ && now - focus_lost_at_ >= kFocusGrace;
    const bool background = os_background_ || minimised_ || hidden_ || away;
    // Only a change goes on, so the log, the engine and the journal hear of each switch once.
    if (background == background_) return;
    background_ = background;
    std::string why;
    if (background) {
        why = os_background_ ? "the system put it there"
              : minimised_   ? "the window was minimised"
              : hidden_      ? "the window was hidden"
                             : "the window lost the focus for " +
                              std::to_string(static_cast<int>(kFocusGrace)) + " s";
    }
    log(background ? "app: in the background (" + why + "); the game pauses"
                   : std::string("app: back in front"));
    engine_.set_application_paused(background);
    // A recorded run's replay must pause where it did.
    JournalEvent e;
    e.kind = JournalEvent::Kind::Background;
    e.right = background;
    journal_input(e);
}

}  // namespace wp
