/*
 * Enabling this component logs a line, then deactivates the `cutscene` object.
 */
#include "missions/cutsecenemanager.h"

#include "platform/engine/game_object.h"
#include "platform/store/debug_log.h"

void cutsecenemanager::on_enable() {
    wp::log("cutscne off");
    cutscene->set_active(false);
}
