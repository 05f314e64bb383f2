/*
 * Turns a caught exception into one error line that names the hook and, if a component is given,
 * its object.
 */
#include "platform/engine/guarded.h"

#include <string>

#include "platform/engine/component.h"
#include "platform/store/debug_log.h"

namespace wp {

void report_hook_exception(const char* hook, const Component* component,
                           const std::exception* error) {
    // A null error is a thrown value with no message.
    const std::string what = error != nullptr ? error->what() : "unknown exception";
    if (component == nullptr) {
        log_error(what + " (in " + hook + ")");
        return;
    }
    log_error(what + " (in " + hook + " of '" + component->name() + "')");
}

}  // namespace wp
