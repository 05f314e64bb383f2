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
// the same folder (six letters or digits), so the rename never crosses file systems; it
// is removed on any failure, and the old file is then untouched. A crash can still leave
// one behind: remove_stale_temporaries clears them at the next start. With
// `flush_to_disk` the new content and the rename are on disk when the call returns (fsync
// of the file and of its folder); without it they are only as durable as the OS page
// cache, which is much faster.
// A new file gets the usual mode of a new file (0666 less the umask). The replacement
// keeps the permission bits of the file it replaces, plus read and write for the owner,
// so a file the owner could not read (mode 000) is not replaced by another one.
// The folder must exist. Something other than a regular file or a symbolic link at
// `path` (a device, a FIFO, a folder) is refused and left as it is.
// One case leaves the new content in place yet returns ok=false: the folder fsync failed
// after the rename, so the replacement may not survive a power loss.
WriteResult write_file_atomic(const std::string& path, std::span<const uint8_t> bytes,
                              bool flush_to_disk = true);

// No limit for read_file and FileReader::read_all.
inline constexpr size_t kNoSizeLimit = static_cast<size_t>(-1);

// A file opened for reading, for callers that act between opening and reading. Closes
// the file when destroyed.
class FileReader {
public:
    FileReader() = default;
    ~FileReader();
    FileReader(const FileReader&) = delete;
    FileReader& operator=(const FileReader&) = delete;

    // Opens `path` for reading without blocking (see open_regular_file). False (and
    // `error` naming the path) when it cannot be opened or is not a regular file.
    bool open(const std::string& path, std::string* error);
    // Reads the whole opened file into `out` (replacing its content). A file of more than
    // `max_bytes` is refused without reading it all. On failure returns false, leaves
    // `out` empty and stores a text naming the path.
    bool read_all(std::vector<uint8_t>& out, std::string* error, size_t max_bytes = kNoSizeLimit);

private:
    int fd_ = -1;
    std::string path_;
};

// Reads the whole file at `path` into `out` (replacing its content); see FileReader.
bool read_file(const std::string& path, std::vector<uint8_t>& out, std::string* error,
               size_t max_bytes = kNoSizeLimit);

// Makes `target` hold what the file at `source` holds now, replacing `target` atomically:
// a hard link to the same content where the file system has them, else a copy written
// with write_file_atomic; nothing when both names are already one file. `source` stays as
// it is. False (and `error`) on failure; the old `target` is then untouched. With
// `flush_to_disk` a copy is flushed; a link is only made durable by the next flush of the
// folder (write_file_atomic on a file beside it).
bool keep_copy(const std::string& source, const std::string& target, bool flush_to_disk,
               std::string* error);

// Moves the file at `path` out of the way under a new name in the same folder,
// `<path>.<label>-<UTC time>` (e.g. "GameState.Gd.unreadable-20261230T041536Z", with
// "-2", "-3", ... added when that name is taken). Each of `companions` (suffixes such as
// "-wal") that exists beside `path` moves along to the new name plus the same suffix.
// Afterwards at most `keep` files of that label are kept: the oldest (by name) are
// removed with their companions. Returns the new path, or empty with `error` set when
// the file could not be moved (it is then still at `path`).
std::string set_aside(const std::string& path, const std::string& label, int keep,
                      std::string* error, std::span<const std::string> companions = {});

// Removes the temporary files write_file_atomic and keep_copy leave for `path` when the
// process dies mid-write (`<path>.tmp-XXXXXX`). Returns how many were removed. Only call
// it when nothing else is writing `path`.
int remove_stale_temporaries(const std::string& path);

// True when `path` names an existing regular file (symbolic links followed); false for
// folders and anything missing or unreachable.
bool file_exists(const std::string& path);

}  // namespace wp
