#include "app/SaveCommand.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <ostream>
#include <vector>

#include "core/PlayerDataSerializeable.h"
#include "core/PlayerRecordCodec.h"
#include "core/PlayerRecordJson.h"

namespace {

// Reads at most `limit` bytes of `path` into `out`. On failure returns false and sets
// `error` to the reason (without the path, which the caller prints once).
bool ReadAtMost(const std::string& path, size_t limit, std::vector<uint8_t>& out,
                std::string& error) {
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"),
                                                               &std::fclose);
    if (!file) {
        error = std::strerror(errno);
        return false;
    }
    uint8_t buffer[64 * 1024];
    while (true) {
        const size_t n = std::fread(buffer, 1, sizeof buffer, file.get());
        if (n == 0) break;
        if (out.size() + n > limit) {
            error = "larger than " + std::to_string(limit >> 20) + " MiB, more than any save file";
            return false;
        }
        out.insert(out.end(), buffer, buffer + n);
    }
    if (std::ferror(file.get()) != 0) {
        error = std::strerror(errno);
        return false;
    }
    return true;
}

}  // namespace

int SaveShow(const std::string& file, std::ostream& out, std::ostream& err) {
    std::vector<uint8_t> bytes;
    std::string error;
    if (!ReadAtMost(file, kMaxSaveFileBytes, bytes, error)) {
        err << "wildpaw: cannot read " << file << ": " << error << "\n";
        return 1;
    }
    PlayerDataSerializeable record;
    if (!PlayerRecordCodec::Decode(bytes, record, &error)) {
        err << "wildpaw: " << file << " is not a player save file: " << error << "\n";
        return 1;
    }
    out << PlayerRecordJson::ToJson(record) << "\n";
    return 0;
}
