/*
 * Keeps a catalogue's descriptor text and numbered icon files on disk, and decides which icons may
 * still be used. Descriptor and icon writes share one helper that makes sure the folder exists
 * before it replaces the file. Two things tie an icon to its entry: a comparison of the old and
 * new descriptors, index by index, and a marker file saying that the icons were stored under that
 * rule. MoreAppsHandler runs the marker check at its start before reading the cache, and the
 * comparison before it writes a new descriptor.
 */
#include "crosspromo/CatalogueFiles.h"

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <vector>

#include <unistd.h>

#include "crosspromo/CatalogueReader.h"
#include "crosspromo/MoreAppsDescriptor.h"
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
    // The folder may not exist yet on a first run, so the write is tried only once it does.
    if (!wp::ensure_folder(wp::persistent_data_path(), &error)) {
        wp::log_error("MoreAppsPage: cannot write " + path + ": " + error);
        return false;
    }
    const wp::WriteResult result = wp::write_file_atomic(path, bytes);
    if (!result) wp::log_error("MoreAppsPage: " + result.error);
    return result.ok;
}

// Marks the cache as one whose icons are kept with their entries; silent when it cannot
// (a full or read-only folder, or none yet): a later start or icon tries again.
void MarkEntryIcons(const CatalogueFiles& files) {
    static constexpr std::string_view kText = "icons are kept with their entries\n";
    (void)wp::write_file_atomic(EntryIconsMarkerPath(files),
                                {reinterpret_cast<const uint8_t*>(kText.data()), kText.size()});
}

}  // namespace

std::string DescriptorPath(const CatalogueFiles& files) {
    return InDataFolder(files.descriptorFile);
}

std::string IconPath(const CatalogueFiles& files, int index) {
    // Checked before the path is built, so icon writes and deletions share this one bound: -1 and
    // 50 throw, 0 and 49 pass.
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
    const bool stored = WriteInDataFolder(IconPath(files, index), bytes);
    // An icon of this version belongs to its entry: a first run into a folder that did not
    // exist at its start must not drop its own icons at the next.
    if (stored && !wp::file_exists(EntryIconsMarkerPath(files))) MarkEntryIcons(files);
    return stored;
}

void DeleteCachedIcon(const CatalogueFiles& files, int index) {
    const std::string path = IconPath(files, index);
    if (::unlink(path.c_str()) != 0 && errno != ENOENT)
        wp::log_error("MoreAppsPage: cannot delete " + path + ": " + std::strerror(errno));
}

// Call this before WriteCachedDescriptor. A crash between the two then leaves the old descriptor
// with some icons missing, which are fetched again; the other order could leave new entries beside
// old icons.
std::vector<int> ForgetIconsOfChangedEntries(const CatalogueFiles& files,
                                             const MoreAppsDescriptor* cached,
                                             const MoreAppsDescriptor& now) {
    const auto same = [&](int i) {
        // Tested before Items is indexed, so AppsCount must not exceed Items.size(). With 3 cached
        // entries and 5 new ones, indices 3 and 4 count as changed.
        if (cached == nullptr || i >= cached->AppsCount || i >= now.AppsCount) return false;
        const AppItem& was = cached->Items[static_cast<size_t>(i)];
        const AppItem& is = now.Items[static_cast<size_t>(i)];
        // The title is not compared: an entry that is only renamed keeps its icon.
        return was.Id == is.Id && was.IconUrl == is.IconUrl;
    };
    std::vector<int> forgotten;
    // Covers the whole index range, so icons left past the end of both lists go too. From A, B, C
    // to A, C, index 0 keeps its icon, while 1 (now C) and everything from 2 on lose theirs.
    for (int i = 0; i < kMaxCatalogueEntries; ++i) {
        if (same(i)) continue;
        if (wp::file_exists(IconPath(files, i))) DeleteCachedIcon(files, i);
        // Reported even when there was no icon file: with no cached descriptor all 50 indices come
        // back.
        forgotten.push_back(i);
    }
    return forgotten;
}

std::string EntryIconsMarkerPath(const CatalogueFiles& files) {
    return DescriptorPath(files) + ".entry-icons";
}

void DropIconsOfAnOlderCache(const CatalogueFiles& files) {
    const std::string marker = EntryIconsMarkerPath(files);
    if (wp::file_exists(marker)) return;
    bool dropped = false;
    for (int i = 0; i < kMaxCatalogueEntries; ++i) {
        if (!wp::file_exists(IconPath(files, i))) continue;
        DeleteCachedIcon(files, i);
        dropped = true;
    }
    if (dropped)
        wp::log(
            "MoreAppsPage: icons cached by an older version may belong to other entries; "
            "they are fetched again");
    // Written after the deletions: a crash midway leaves no marker, so the next start goes through
    // the icons again.
    MarkEntryIcons(files);
}

void SetAsideCachedDescriptor(const CatalogueFiles& files) {
    const std::string path = DescriptorPath(files);
    std::string error;
    // An empty result is taken as failure, with the reason in `error`.
    const std::string aside = wp::set_aside(path, "unreadable", 3, &error);
    if (aside.empty())
        wp::log_error("MoreAppsPage: cannot set the unreadable cached descriptor aside: " + error);
    else
        wp::log_error("MoreAppsPage: the cached descriptor does not read; set aside as " + aside +
                      "; the catalogue is fetched again");
}
