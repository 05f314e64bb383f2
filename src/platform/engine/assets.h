// Where the game's data files are (levels, default settings, samples).
#pragma once

#include <string>

namespace wp {

// The assets folder, found once: $WILDPAW_ASSETS when set, else the first of these that is
// a folder:
//   1. `assets` next to the executable (every build folder links the source tree's there);
//   2. `../share/wildpaw/assets` from the executable's folder: an installed tree, also when
//      it was staged or moved elsewhere as a whole;
//   3. the same under the installation prefix the build was configured with;
//   4. the source tree the build was made from.
// When none is, the source tree's path, so that the errors that follow name a path.
const std::string& assets_path();
void set_assets_path(std::string path);

}  // namespace wp
