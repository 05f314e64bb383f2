// The persistent data folder of this run: where everything the game keeps lives
// (the save file, the settings database, caches). Set once at start-up.
#pragma once

#include <string>

namespace wp {

// The folder path, without a trailing separator. Empty until set.
const std::string& persistent_data_path();
void set_persistent_data_path(std::string path);

}  // namespace wp
