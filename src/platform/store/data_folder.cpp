#include "platform/store/data_folder.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace wp {
namespace {

// An environment value, or empty when the variable is unset.
std::string env(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? std::string(value) : std::string();
}

}  // namespace

std::string default_data_folder() {
    namespace fs = std::filesystem;
    const std::string xdg = env("XDG_DATA_HOME");
    if (!xdg.empty() && fs::path(xdg).is_absolute()) return (fs::path(xdg) / "wildpaw").string();
    const std::string home = env("HOME");
    if (!home.empty()) return (fs::path(home) / ".local" / "share" / "wildpaw").string();
    return "./wildpaw-data";
}

bool ensure_folder(const std::string& path, std::string* error) {
    namespace fs = std::filesystem;
    if (path.empty()) {
        if (error != nullptr) *error = "cannot create data folder: empty path";
        return false;
    }
    std::error_code ec;
    fs::create_directories(path, ec);
    // create_directories reports an existing non-folder inconsistently across library
    // versions, so the folder's presence afterwards is what decides.
    if (!ec && fs::is_directory(path, ec)) return true;
    if (!ec) ec = std::make_error_code(std::errc::not_a_directory);
    if (error != nullptr) *error = "cannot create folder " + path + ": " + ec.message();
    return false;
}

}  // namespace wp
