/*
 * Holds one process-wide folder path, stripped of trailing slashes when set.
 */
#include "platform/store/persistent_data.h"

namespace wp {
namespace {

std::string& path_storage() {
    static std::string path;
    return path;
}

}  // namespace

const std::string& persistent_data_path() {
    return path_storage();
}

// A lone "/" survives, while "/data//" becomes "/data".
void set_persistent_data_path(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    path_storage() = std::move(path);
}

}  // namespace wp
