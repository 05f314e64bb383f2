/*
 * Holds one replaceable rule and sets the time scale itself when that rule declines.
 */
#include "core/PlayRun.h"

#include "platform/engine/engine.h"
#include "platform/engine/static_ref.h"

namespace {

PlayRun::Rule rule = nullptr;

const bool kRegistered = [] {
    wp::on_reset_statics([] { rule = nullptr; });
    return true;
}();

}  // namespace

void PlayRun::SetRule(Rule newRule) {
    rule = newRule;
}

void PlayRun::LetPlayRun() {
    // The null test comes first, so an absent rule is never called.
    if (rule == nullptr || !rule()) wp::Engine::current().set_time_scale(1);
}
