// Where the game keeps everything it stores between runs (settings, save file, caches).
//
// The folder follows the XDG base-directory rules so it lands where desktop users expect
// their application data. `--data-dir DIR` on the command line overrides it; that choice
// is made by the caller, not here.
#pragma once

#include <string>

namespace wp {

// The default data folder: `$XDG_DATA_HOME/wildpaw`, else `$HOME/.local/share/wildpaw`,
// else "wildpaw-data" in the current folder (as an absolute path). An empty or relative
// XDG_DATA_HOME is ignored (the XDG rules call it invalid), as is an empty HOME. Only reads
// the environment; creates nothing.
std::string default_data_folder();

// When the default data folder is the current folder's "wildpaw-data" (neither variable
// usable), a line for the user that says so and names the folder; else empty. Nobody
// expects a game to write into the folder it was started from, so callers show it.
std::string default_data_folder_note();

// Creates the folder at `path` and any missing parents. True when the folder exists
// afterwards (also when it already did). On failure returns false and, when `error` is
// not null, stores a text naming the path and the reason. Does not log.
bool ensure_folder(const std::string& path, std::string* error);

}  // namespace wp
