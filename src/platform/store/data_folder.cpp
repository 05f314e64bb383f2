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

// The folder the environment names, or empty when neither variable is usable.
std::string folder_from_environment() {
    namespace fs = std::filesystem;
    const std::string xdg = env("XDG_DATA_HOME");
    if (!xdg.empty() && fs::path(xdg).is_absolute()) return (fs::path(xdg) / "wildpaw").string();
    const std::string home = env("HOME");
    if (!home.empty()) return (fs::path(home) / ".local" / "share" / "wildpaw").string();
    return {};
}

// "wildpaw-data" in the current folder, absolute so that a note names the very folder a
// user will look for.
std::string fallback_folder() {
    std::error_code ec;
    const std::filesystem::path here = std::filesystem::absolute("wildpaw-data", ec);
    return ec ? std::string("./wildpaw-data") : here.string();
}

}  // namespace

std::string default_data_folder() {
    std::string folder = folder_from_environment();
    return folder.empty() ? fallback_folder() : folder;
}

std::string default_data_folder_note() {
    if (!folder_from_environment().empty()) return {};
    return "neither XDG_DATA_HOME nor HOME is set; the data folder is " + fallback_folder();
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
