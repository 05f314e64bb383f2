#include "menu/VideoNotReadyNotice.h"

#include <string>

#include "platform/engine/game_object.h"
#include "platform/store/debug_log.h"

void VideoNotReadyNotice::Show() {
    wp::log(std::string(kText));
    if (!message) return;
    message->set_text(std::string(kText));
    message->game_object()->set_active(true);
    start_routine(HideLater(++shown));
}

void VideoNotReadyNotice::on_disable() {
    // Its pop-up closed: the routine that would hide the line stopped with it.
    if (message) message->game_object()->set_active(false);
}

wp::Routine VideoNotReadyNotice::HideLater(int showing) {
    co_await wp::wait_real_seconds(kShowSeconds);
    if (showing == shown && message) message->game_object()->set_active(false);
}
