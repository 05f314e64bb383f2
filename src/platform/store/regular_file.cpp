#include "platform/store/regular_file.h"

#include <cerrno>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace wp {
namespace {

std::string reason(int err) {
    return std::generic_category().message(err);
}

std::string not_regular(mode_t mode) {
    return "not a regular file (" + file_kind_text(mode) + ")";
}

// Checks the opened `fd` is a regular file and makes it blocking again. Closes it and
// returns -1 with `error` ("<verb> PATH: ...") when not.
int keep_if_regular(int fd, const std::string& path, const char* verb, std::string* error) {
    struct stat info {};
    std::string why;
    if (::fstat(fd, &info) != 0) {
        why = "stat: " + reason(errno);
    } else if (!S_ISREG(info.st_mode)) {
        why = not_regular(info.st_mode);
    } else {
        const int flags = ::fcntl(fd, F_GETFL);
        if (flags >= 0 && ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == 0) return fd;
        why = "fcntl: " + reason(errno);
    }
    ::close(fd);
    if (error != nullptr) *error = std::string(verb) + " " + path + ": " + why;
    return -1;
}

// Why the name `path` must not be written, or empty when it may: only nothing at all, or
// a regular file (through symbolic links), may be written. A dangling link is refused too:
// writing through it would make a file wherever it points.
std::string output_refusal(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0)
        return S_ISREG(info.st_mode) ? std::string() : not_regular(info.st_mode);
    if (::lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode))
        return "not a regular file (a symbolic link to no file)";
    return {};
}

}  // namespace

std::string file_kind_text(mode_t mode) {
    if (S_ISREG(mode)) return "a file";
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    if (S_ISSOCK(mode)) return "a socket";
    if (S_ISLNK(mode)) return "a symbolic link";
    return "a file of unknown kind";
}

int open_regular_file(const std::string& path, std::string* error) {
    // A device is refused before it is opened: opening some has effects of its own.
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
        if (error != nullptr) *error = "cannot read " + path + ": " + not_regular(info.st_mode);
        return -1;
    }
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        if (error != nullptr) *error = "cannot read " + path + ": open: " + reason(errno);
        return -1;
    }
    return keep_if_regular(fd, path, "cannot read", error);
}

int open_regular_output(const std::string& path, bool append, std::string* error) {
    if (const std::string why = output_refusal(path); !why.empty()) {
        if (error != nullptr) *error = "cannot write " + path + ": " + why;
        return -1;
    }
    // Not O_TRUNC: the file is emptied only once it is known to be a regular file.
    const int flags =
        O_WRONLY | O_CREAT | O_NONBLOCK | O_CLOEXEC | O_NOCTTY | (append ? O_APPEND : 0);
    int fd = ::open(path.c_str(), flags, 0666);
    if (fd < 0) {
        if (error != nullptr) *error = "cannot write " + path + ": open: " + reason(errno);
        return -1;
    }
    fd = keep_if_regular(fd, path, "cannot write", error);
    if (fd >= 0 && !append && ::ftruncate(fd, 0) != 0) {
        if (error != nullptr) *error = "cannot write " + path + ": truncate: " + reason(errno);
        ::close(fd);
        return -1;
    }
    return fd;
}

int open_regular_with(const std::string& path, int flags, std::string* error) {
    const int fd = ::open(path.c_str(), flags | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0666);
    if (fd < 0) {
        if (error != nullptr) *error = "cannot open " + path + ": " + reason(errno);
        return -1;
    }
    return keep_if_regular(fd, path, "cannot open", error);
}

bool replaceable_by_rename(const std::string& path, std::string* error) {
    const std::string why = output_refusal(path);
    if (!why.empty() && error != nullptr) *error = "cannot write " + path + ": " + why;
    return why.empty();
}

bool name_taken(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0;
}

}  // namespace wp
