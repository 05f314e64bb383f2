/*
 * Builds the version text from macros at compile time, with fallbacks when the build defines none.
 */
#include "platform/system/build_version.h"

#ifndef WILDPAW_VERSION
#define WILDPAW_VERSION "0.0.0"
#endif
#ifndef WILDPAW_COMMIT
#define WILDPAW_COMMIT ""
#endif

namespace wp {

const char* build_version() {
    // sizeof counts the terminating NUL, so an empty commit gives 1.
    return sizeof(WILDPAW_COMMIT) > 1 ? WILDPAW_VERSION " " WILDPAW_COMMIT : WILDPAW_VERSION;
}

}  // namespace wp
