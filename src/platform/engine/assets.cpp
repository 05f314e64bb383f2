#include "platform/engine/assets.h"

#include <cstdlib>

#ifndef WILDPAW_ASSETS_DIR
#define WILDPAW_ASSETS_DIR "assets"
#endif

namespace wp {
namespace {

std::string& storage() {
    static std::string path = [] {
        const char* env = std::getenv("WILDPAW_ASSETS");
        return std::string(env != nullptr && *env != '\0' ? env : WILDPAW_ASSETS_DIR);
    }();
    return path;
}

}  // namespace

const std::string& assets_path() {
    return storage();
}

void set_assets_path(std::string path) {
    storage() = std::move(path);
}

}  // namespace wp
