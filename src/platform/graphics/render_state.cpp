/*
 * Keeps one culling flag for the whole process in a function-local static; its first use also
 * registers the callback that sets it back to false.
 */
#include "platform/graphics/render_state.h"

#include "platform/engine/static_ref.h"

namespace wp {
namespace {

bool& inverted() {
    static bool value = false;
    static const bool registered = [] {
        on_reset_statics([] { value = false; });
        return true;
    }();
    (void)registered;
    return value;
}

}  // namespace

bool RenderState::invert_culling() {
    return inverted();
}

void RenderState::set_invert_culling(bool value) {
    inverted() = value;
}

}  // namespace wp
