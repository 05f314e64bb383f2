// Opening files that must be plain files, without ever waiting on them.
//
// Every file the game reads or writes by name (the save, settings, ad files, logs,
// replays, input scripts, dumps) is a plain file. Anything else standing at that name is
// refused: opening a FIFO blocks until a writer comes, a device reads forever (/dev/zero)
// or is destroyed by a rename over it (/dev/full), a folder reads as nothing. The checks
// are made on the opened descriptor (fstat), so nothing can be swapped in between.
#pragma once

#include <string>

#include <sys/types.h>

namespace wp {

// What stands at a name, in words for an error line: "a FIFO", "a folder", "a device",
// "a socket", "a symbolic link", "a file of unknown kind".
std::string file_kind_text(mode_t mode);

// Opens `path` read-only as a regular file (symbolic links followed) without blocking:
// the open itself never waits (O_NONBLOCK, cleared once the file is known to be regular).
// Returns the descriptor (close-on-exec), or -1 with `error` set to "cannot read PATH:
// REASON" ("not a regular file (a FIFO)" for anything but a file).
int open_regular_file(const std::string& path, std::string* error);

// Opens `path` for writing as a regular file, creating it (mode 0666 less the umask) when
// nothing stands there; `append` keeps its content, otherwise it is emptied. Symbolic
// links are followed to a regular file. Anything else (a FIFO, a device, a folder, a
// dangling link) is refused without blocking and without being written. Returns the
// descriptor or -1 with `error` set to "cannot write PATH: REASON".
int open_regular_output(const std::string& path, bool append, std::string* error);

// Opens `path` with `flags` (O_RDWR | O_APPEND | O_CREAT, say; mode 0666 less the umask
// for a new file) only if it is a regular file, without blocking on it. Returns the
// descriptor or -1 with `error` ("cannot open PATH: REASON"). For writers that open the
// same file many times and keep no name check of their own (the event journals).
int open_regular_with(const std::string& path, int flags, std::string* error);

// True when `path` may be replaced by a rename: nothing stands there, or a regular file
// does (directly or through symbolic links; the rename replaces the link itself). False
// with `error` ("cannot write PATH: not a regular file (a device)") for anything else,
// which is then left as it is.
bool replaceable_by_rename(const std::string& path, std::string* error);

// True when something stands at `path`, even a dangling symbolic link or a FIFO.
bool name_taken(const std::string& path);

}  // namespace wp
