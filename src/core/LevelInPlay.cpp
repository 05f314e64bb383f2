/*
 * Holds one replaceable function and calls it on request.
 */
#include "core/LevelInPlay.h"

#include "platform/engine/static_ref.h"

namespace {

LevelInPlay::Step show = nullptr;

// Registered during static initialisation, so a statics reset drops the installed step.
const bool kRegistered = [] {
    wp::on_reset_statics([] { show = nullptr; });
    return true;
}();

}  // namespace

void LevelInPlay::SetShowSelected(Step showSelected) {
    show = showSelected;
}

void LevelInPlay::ShowSelected() {
    if (show != nullptr) show();
}
