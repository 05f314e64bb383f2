// Where the game's data files are (levels, default settings, samples).
#pragma once

#include <string>

namespace wp {

// The assets folder: $WILDPAW_ASSETS when set, else the folder the build was made from.
const std::string& assets_path();
void set_assets_path(std::string path);

}  // namespace wp
