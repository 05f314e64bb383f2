/*
 * Keeps the reset functions and runs them in order of registration; the list is not emptied, so
 * they run again at the next teardown.
 */
#include "platform/engine/static_ref.h"

#include <vector>

namespace wp {
namespace {

// Built on first use, so statics in other files can register during their own initialisation.
std::vector<std::function<void()>>& resets() {
    static std::vector<std::function<void()>> all;
    return all;
}

}  // namespace

void on_reset_statics(std::function<void()> reset) {
    resets().push_back(std::move(reset));
}

void reset_statics() {
    for (const auto& reset : resets()) reset();
}

}  // namespace wp
