// Whole-file reads and crash-safe whole-file writes.
//
// Files that must never be half-written (the save file, caches) are replaced with
// write_file_atomic: the bytes go to a temporary file next to the target, are flushed
// to disk, and the temporary is renamed over the target. After a crash or power loss
// the target holds either the old content or the new, never a mix.
//
// These calls report failures to the caller (a result or an error text) and do not log:
// a missing file on first run is normal, and the caller knows which failures matter.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace wp {

// Outcome of write_file_atomic.
struct WriteResult {
    bool ok = false;
    std::string error;  // empty when ok; otherwise names the path, the step and the reason

    explicit operator bool() const { return ok; }
};

// Replaces the file at `path` with `bytes`. The temporary file is `<path>.tmp-XXXXXX` in
// the same folder, so the rename never crosses file systems; it is removed on any
// failure, and the old file is then untouched. With `flush_to_disk` the new content and
// the rename are on disk when the call returns (fsync of the file and of its folder);
// without it they are only as durable as the OS page cache, which is much faster.
// The replacement keeps the permission bits of the file it replaces; a new file is
// private to the user (0600). The folder must exist.
// One case leaves the new content in place yet returns ok=false: the folder fsync failed
// after the rename, so the replacement may not survive a power loss.
WriteResult write_file_atomic(const std::string& path, std::span<const uint8_t> bytes,
                              bool flush_to_disk = true);

// Reads the whole file at `path` into `out` (replacing its content). On failure returns
// false, leaves `out` empty and, when `error` is not null, stores a text naming the path.
bool read_file(const std::string& path, std::vector<uint8_t>& out, std::string* error);

// True when `path` names an existing regular file (symbolic links followed); false for
// folders and anything missing or unreachable.
bool file_exists(const std::string& path);

}  // namespace wp
