/*
 * Settles which folder holds the game's data and keeps the answer in one function-local static
 * that both accessors share. The first call to either runs the search, so even an override set at
 * start-up searches first and then replaces the result.
 */
#include "platform/engine/assets.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

// All three are set by the build; these stand-ins keep a bare compile working.
#ifndef WILDPAW_SOURCE_ASSETS_DIR
#define WILDPAW_SOURCE_ASSETS_DIR "assets"
#endif
#ifndef WILDPAW_INSTALL_ASSETS_DIR
#define WILDPAW_INSTALL_ASSETS_DIR "/usr/local/share/wildpaw/assets"
#endif
#ifndef WILDPAW_INSTALL_ASSETS_SUBDIR
#define WILDPAW_INSTALL_ASSETS_SUBDIR "share/wildpaw/assets"
#endif

namespace wp {
namespace {

namespace fs = std::filesystem;

std::string find_assets() {
    const char* env = std::getenv("WILDPAW_ASSETS");
    // Returned without checking that the folder exists; an empty value counts as unset.
    if (env != nullptr && *env != '\0') return env;

    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    std::vector<fs::path> candidates;
    if (!ec) {
        candidates.push_back(exe.parent_path() / "assets");
        // Two parents up drops the file name and its folder: /opt/game/bin/wildpaw gives
        // /opt/game/share/wildpaw/assets.
        candidates.push_back(exe.parent_path().parent_path() / WILDPAW_INSTALL_ASSETS_SUBDIR);
    }
    candidates.emplace_back(WILDPAW_INSTALL_ASSETS_DIR);
    candidates.emplace_back(WILDPAW_SOURCE_ASSETS_DIR);
    for (const fs::path& candidate : candidates)
        if (fs::is_directory(candidate, ec)) return candidate.string();
    return WILDPAW_SOURCE_ASSETS_DIR;
}

std::string& storage() {
    static std::string path = find_assets();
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
