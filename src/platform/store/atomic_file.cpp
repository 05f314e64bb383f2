#include "platform/store/atomic_file.h"

#include "platform/store/regular_file.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <random>
#include <string_view>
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

// The file name part of `path`.
std::string name_of(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

constexpr std::string_view kTempMarker = ".tmp-";
constexpr size_t kTempLetters = 6;
constexpr std::string_view kTempAlphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

// A fresh candidate name `<path>.tmp-XXXXXX`.
std::string temp_name(const std::string& path) {
    thread_local std::mt19937_64 random(std::random_device{}());
    std::string name = path;
    name += kTempMarker;
    for (size_t i = 0; i < kTempLetters; ++i)
        name += kTempAlphabet[random() % kTempAlphabet.size()];
    return name;
}

// Runs `make(candidate)` on fresh temporary names until one does not exist yet. Returns
// what `make` returned last (negative with errno set on failure).
template <class Make>
int with_temp_name(const std::string& path, std::string& temp, Make make) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        temp = temp_name(path);
        const int result = make(temp);
        if (result >= 0 || errno != EEXIST) return result;
    }
    return -1;  // errno is EEXIST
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
    // A rename replaces whatever stands at `path`: a device node or a FIFO would be gone.
    if (!replaceable_by_rename(path, &result.error)) return result;
    std::string temp;
    // 0666: the umask decides, as for any new file the user's programs create.
    const int fd = with_temp_name(path, temp, [](const std::string& name) {
        return ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    });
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

    struct stat old_file {};
    if (::stat(path.c_str(), &old_file) == 0 && S_ISREG(old_file.st_mode)) {
        if (::fchmod(fd, (old_file.st_mode & 0777) | S_IRUSR | S_IWUSR) != 0) {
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

FileReader::~FileReader() {
    if (fd_ >= 0) ::close(fd_);
}

bool FileReader::open(const std::string& path, std::string* error) {
    if (fd_ >= 0) ::close(fd_);
    path_ = path;
    fd_ = open_regular_file(path, error);
    return fd_ >= 0;
}

bool FileReader::read_all(std::vector<uint8_t>& out, std::string* error, size_t max_bytes) {
    out.clear();
    auto fail = [&](const std::string& what) {
        out.clear();
        out.shrink_to_fit();
        if (error != nullptr) *error = "cannot read " + path_ + ": " + what;
        return false;
    };
    if (fd_ < 0) return fail("not open");
    struct stat info {};
    if (::fstat(fd_, &info) != 0) return fail(std::string("stat: ") + reason(errno));
    const auto too_large = [&] {
        const bool whole_mib = max_bytes >= (size_t{1} << 20) && max_bytes % (size_t{1} << 20) == 0;
        return fail("larger than " + (whole_mib ? std::to_string(max_bytes >> 20) + " MiB"
                                                : std::to_string(max_bytes) + " bytes"));
    };
    if (info.st_size > 0 && static_cast<uint64_t>(info.st_size) > max_bytes) return too_large();
    // The size is only a hint: some files (/proc) report 0 and still have content. One
    // spare byte lets the end of a file of the reported size show without growing.
    size_t want = info.st_size > 0 ? static_cast<size_t>(info.st_size) + 1 : 4096;
    if (max_bytes != kNoSizeLimit) want = std::min(want, max_bytes + 1);
    out.resize(want);
    size_t used = 0;
    for (;;) {
        if (used == out.size()) {
            if (max_bytes != kNoSizeLimit && used > max_bytes) return too_large();
            size_t grown = out.size() * 2;
            if (max_bytes != kNoSizeLimit) grown = std::min(grown, max_bytes + 1);
            out.resize(grown);
        }
        const ssize_t n = ::read(fd_, out.data() + used, out.size() - used);
        if (n < 0) {
            if (errno == EINTR) continue;
            return fail(std::string("read: ") + reason(errno));
        }
        if (n == 0) break;
        used += static_cast<size_t>(n);
    }
    if (max_bytes != kNoSizeLimit && used > max_bytes) return too_large();
    out.resize(used);
    return true;
}

bool read_file(const std::string& path, std::vector<uint8_t>& out, std::string* error,
               size_t max_bytes) {
    out.clear();
    FileReader reader;
    return reader.open(path, error) && reader.read_all(out, error, max_bytes);
}

bool file_exists(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool keep_copy(const std::string& source, const std::string& target, bool flush_to_disk,
               std::string* error) {
    // Already one file under both names (a save killed after keeping its backup): done. A
    // rename onto another name of the same file does nothing and would leave the temporary.
    struct stat from {};
    struct stat to {};
    if (::stat(source.c_str(), &from) == 0 && ::stat(target.c_str(), &to) == 0 &&
        from.st_dev == to.st_dev && from.st_ino == to.st_ino)
        return true;
    std::string temp;
    const int linked = with_temp_name(target, temp, [&](const std::string& name) {
        return ::link(source.c_str(), name.c_str());
    });
    if (linked == 0) {
        if (::rename(temp.c_str(), target.c_str()) == 0) return true;
        const int err = errno;
        ::unlink(temp.c_str());
        if (error != nullptr) *error = failure(target, "replace", err);
        return false;
    }
    // No hard links here (some removable-media file systems): copy the bytes.
    std::vector<uint8_t> bytes;
    if (!read_file(source, bytes, error)) return false;
    const WriteResult written = write_file_atomic(target, bytes, flush_to_disk);
    if (!written.ok && error != nullptr) *error = written.error;
    return written.ok;
}

namespace {

// Orders the names set_aside gives: by time, then by the number after it (none = 1).
std::pair<std::string, long> aside_order(const std::string& tail) {
    const size_t z = tail.find('Z');
    if (z == std::string::npos) return {tail, 0};
    const long n = z + 2 < tail.size() ? std::strtol(tail.c_str() + z + 2, nullptr, 10) : 1;
    return {tail.substr(0, z + 1), n};
}

}  // namespace

std::string set_aside(const std::string& path, const std::string& label, int keep,
                      std::string* error, std::span<const std::string> companions) {
    namespace fs = std::filesystem;
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &utc);
    const std::string prefix = path + "." + label + "-";
    const std::string name_prefix = name_of(prefix);
    const auto is_companion = [&](const std::string& name) {
        return std::any_of(companions.begin(), companions.end(), [&](const std::string& c) {
            return name.size() > c.size() && name.compare(name.size() - c.size(), c.size(), c) == 0;
        });
    };
    // The ones set aside before, oldest first.
    std::vector<std::pair<std::pair<std::string, long>, std::string>> earlier;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder_of(path), ec)) {
        const std::string name = entry.path().filename().string();
        if (name.compare(0, name_prefix.size(), name_prefix) != 0 || is_companion(name)) continue;
        earlier.push_back({aside_order(name.substr(name_prefix.size())), name});
    }
    std::sort(earlier.begin(), earlier.end());

    // Later than every earlier one of the same second.
    long number = 1;
    for (const auto& e : earlier)
        if (e.first.first == stamp) number = std::max(number, e.first.second + 1);
    std::string target = prefix + stamp;
    if (number > 1) {
        target += '-';
        target += std::to_string(number);
    }
    if (::rename(path.c_str(), target.c_str()) != 0) {
        if (error != nullptr)
            *error = "cannot move " + path + " to " + target + ": " + reason(errno);
        return {};
    }
    for (const std::string& suffix : companions)
        ::rename((path + suffix).c_str(), (target + suffix).c_str());

    const std::string folder = path.substr(0, path.size() - name_of(path).size());
    const size_t excess = earlier.size() + 1 > static_cast<size_t>(std::max(keep, 1))
                              ? earlier.size() + 1 - static_cast<size_t>(std::max(keep, 1))
                              : 0;
    for (size_t i = 0; i < excess && i < earlier.size(); ++i) {
        const std::string old = folder + earlier[i].second;
        ::unlink(old.c_str());
        for (const std::string& suffix : companions) ::unlink((old + suffix).c_str());
    }
    return target;
}

int remove_stale_temporaries(const std::string& path) {
    namespace fs = std::filesystem;
    const std::string stem = name_of(path) + std::string(kTempMarker);
    int removed = 0;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder_of(path), ec)) {
        const std::string name = entry.path().filename().string();
        if (name.size() != stem.size() + kTempLetters || name.compare(0, stem.size(), stem) != 0)
            continue;
        const bool letters =
            std::all_of(name.begin() + static_cast<std::ptrdiff_t>(stem.size()), name.end(),
                        [](char c) { return kTempAlphabet.find(c) != std::string_view::npos; });
        if (letters && ::unlink(entry.path().c_str()) == 0) ++removed;
    }
    return removed;
}

}  // namespace wp
