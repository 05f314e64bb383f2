#include "platform/store/atomic_file.h"

#include <cerrno>
#include <cstdlib>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace wp {
namespace {

std::string reason(int err) {
    return std::generic_category().message(err);
}

std::string failure(const std::string& path, const char* step, int err) {
    return "cannot write " + path + ": " + step + ": " + reason(err);
}

// The folder holding `path`: everything before the last slash, "." when there is none.
std::string folder_of(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// Writes all of `bytes`, continuing after short writes and signals. Returns 0 or errno.
int write_all(int fd, std::span<const uint8_t> bytes) {
    const uint8_t* p = bytes.data();
    size_t left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        // A regular file only returns 0 for a non-empty write when it cannot grow;
        // retrying would spin forever.
        if (n == 0) return ENOSPC;
        p += n;
        left -= static_cast<size_t>(n);
    }
    return 0;
}

int fsync_retry(int fd) {
    while (::fsync(fd) != 0) {
        if (errno != EINTR) return errno;
    }
    return 0;
}

// Makes the rename durable. File systems that cannot sync a folder report EINVAL; there
// is nothing more to do on those.
int sync_folder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return errno;
    int err = fsync_retry(fd);
    if (err == EINVAL) err = 0;
    ::close(fd);
    return err;
}

}  // namespace

WriteResult write_file_atomic(const std::string& path, std::span<const uint8_t> bytes,
                              bool flush_to_disk) {
    WriteResult result;
    std::string temp = path + ".tmp-XXXXXX";
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) {
        result.error = failure(path, "create temporary file", errno);
        return result;
    }

    // Abandons the temporary file; the old file has not been touched yet.
    auto fail = [&](const char* step, int err) {
        result.error = failure(path, step, err);
        ::unlink(temp.c_str());
        return result;
    };

    struct stat old_file;
    if (::stat(path.c_str(), &old_file) == 0 && S_ISREG(old_file.st_mode)) {
        if (::fchmod(fd, old_file.st_mode & 0777) != 0) {
            const int err = errno;
            ::close(fd);
            return fail("keep permissions", err);
        }
    }
    if (const int err = write_all(fd, bytes); err != 0) {
        ::close(fd);
        return fail("write", err);
    }
    if (flush_to_disk) {
        if (const int err = fsync_retry(fd); err != 0) {
            ::close(fd);
            return fail("flush to disk", err);
        }
    }
    // close can report a deferred write error (network file systems). It is not retried
    // after EINTR: on Linux the descriptor is already released.
    if (::close(fd) != 0 && errno != EINTR) return fail("close", errno);
    if (::rename(temp.c_str(), path.c_str()) != 0) return fail("replace", errno);

    if (flush_to_disk) {
        if (const int err = sync_folder(folder_of(path)); err != 0) {
            result.error = "wrote " + path +
                           " but could not flush its folder to disk (the new content may be "
                           "lost on power failure): " +
                           reason(err);
            return result;
        }
    }
    result.ok = true;
    return result;
}

bool read_file(const std::string& path, std::vector<uint8_t>& out, std::string* error) {
    out.clear();
    auto fail = [&](const char* step, int err) {
        out.clear();
        if (error != nullptr) *error = "cannot read " + path + ": " + step + ": " + reason(err);
        return false;
    };
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return fail("open", errno);

    struct stat info;
    if (::fstat(fd, &info) != 0) {
        const int err = errno;
        ::close(fd);
        return fail("stat", err);
    }
    if (S_ISDIR(info.st_mode)) {
        ::close(fd);
        return fail("open", EISDIR);
    }
    // The size is only a hint: some files (/proc) report 0 and still have content. One
    // spare byte lets the end of a file of the reported size show without growing.
    out.resize(info.st_size > 0 ? static_cast<size_t>(info.st_size) + 1 : 4096);
    size_t used = 0;
    for (;;) {
        if (used == out.size()) out.resize(out.size() * 2);
        const ssize_t n = ::read(fd, out.data() + used, out.size() - used);
        if (n < 0) {
            if (errno == EINTR) continue;
            const int err = errno;
            ::close(fd);
            return fail("read", err);
        }
        if (n == 0) break;
        used += static_cast<size_t>(n);
    }
    ::close(fd);
    out.resize(used);
    return true;
}

bool file_exists(const std::string& path) {
    struct stat info;
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

}  // namespace wp
