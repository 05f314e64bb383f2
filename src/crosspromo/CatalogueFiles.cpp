#include "crosspromo/CatalogueFiles.h"

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <vector>

#include <unistd.h>

#include "crosspromo/CatalogueReader.h"
#include "platform/store/atomic_file.h"
#include "platform/store/data_folder.h"
#include "platform/store/debug_log.h"
#include "platform/store/persistent_data.h"

namespace {

std::string InDataFolder(std::string_view fileName) {
    return wp::persistent_data_path() + "/" + std::string(fileName);
}

bool WriteInDataFolder(const std::string& path, std::span<const uint8_t> bytes) {
    std::string error;
    if (!wp::ensure_folder(wp::persistent_data_path(), &error)) {
        wp::log_error("MoreAppsPage: cannot write " + path + ": " + error);
        return false;
    }
    const wp::WriteResult result = wp::write_file_atomic(path, bytes);
    if (!result) wp::log_error("MoreAppsPage: " + result.error);
    return result.ok;
}

}  // namespace

std::string DescriptorPath(const CatalogueFiles& files) {
    return InDataFolder(files.descriptorFile);
}

std::string IconPath(const CatalogueFiles& files, int index) {
    if (index < 0 || index >= kMaxCatalogueEntries)
        throw std::out_of_range("catalogue icon index " + std::to_string(index));
    return InDataFolder(std::string(files.iconPrefix) + std::to_string(index) + ".png");
}

std::optional<std::string> ReadCachedDescriptor(const CatalogueFiles& files) {
    const std::string path = DescriptorPath(files);
    if (!wp::file_exists(path)) return std::nullopt;
    std::vector<uint8_t> bytes;
    std::string error;
    if (!wp::read_file(path, bytes, &error, kMaxCatalogueBytes)) {
        wp::log_error("MoreAppsPage: " + error);
        return std::nullopt;
    }
    return std::string(bytes.begin(), bytes.end());
}

bool WriteCachedDescriptor(const CatalogueFiles& files, std::string_view text) {
    return WriteInDataFolder(DescriptorPath(files),
                             {reinterpret_cast<const uint8_t*>(text.data()), text.size()});
}

bool WriteCachedIcon(const CatalogueFiles& files, int index, std::span<const uint8_t> bytes) {
    return WriteInDataFolder(IconPath(files, index), bytes);
}

void DeleteCachedIcon(const CatalogueFiles& files, int index) {
    const std::string path = IconPath(files, index);
    if (::unlink(path.c_str()) != 0 && errno != ENOENT)
        wp::log_error("MoreAppsPage: cannot delete " + path + ": " + std::strerror(errno));
}
