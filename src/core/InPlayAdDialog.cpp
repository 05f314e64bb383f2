/*
 * Forwards the two ad steps to whichever functions were installed last; either may be null and is
 * then skipped.
 */
#include "core/InPlayAdDialog.h"

#include "platform/engine/static_ref.h"

namespace {

InPlayAdDialog::Step starts = nullptr;
InPlayAdDialog::Step ends = nullptr;

// Clears both steps together on a statics reset, so neither is called afterwards.
const bool kRegistered = [] {
    wp::on_reset_statics([] { starts = ends = nullptr; });
    return true;
}();

}  // namespace

void InPlayAdDialog::Set(Step adStepStarts, Step adStepEnds) {
    starts = adStepStarts;
    ends = adStepEnds;
}

void InPlayAdDialog::AdStepStarts() {
    if (starts != nullptr) starts();
}

void InPlayAdDialog::AdStepEnds() {
    if (ends != nullptr) ends();
}
