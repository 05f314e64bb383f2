// The cache files of a more-apps catalogue, shared by the scrolling panel and the two
// single-slot placements; each passes its own fixed file names.
//
// Every path is the persistent data folder joined with a fixed name: the descriptor's file
// name, or the icon prefix followed by an entry index and ".png". Nothing from a catalogue
// (an Id, a URL) ever becomes part of a path, and indices are bounded by the reader's
// kMaxCatalogueEntries. Writes replace the file crash-safely (wp::write_file_atomic), so a
// crash leaves the old file or the new one, never a mix.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

struct MoreAppsDescriptor;

struct CatalogueFiles {
    std::string_view descriptorFile;  // e.g. "MoreAppsCorvell.json"
    std::string_view iconPrefix;  // e.g. "OldMoreAppIcon_"
};

// The data folder joined with the descriptor's file name.
std::string DescriptorPath(const CatalogueFiles& files);
// The data folder joined with iconPrefix + index + ".png".
// [Limit: 0 <= index < kMaxCatalogueEntries; others throw std::out_of_range]
std::string IconPath(const CatalogueFiles& files, int index);

// The cached descriptor's text; nullopt when it is missing, unreadable or larger than
// kMaxCatalogueBytes (an error line says which, except for a missing file).
std::optional<std::string> ReadCachedDescriptor(const CatalogueFiles& files);
// Replace the cached descriptor / an icon file; false, with one error line, on failure.
bool WriteCachedDescriptor(const CatalogueFiles& files, std::string_view text);
bool WriteCachedIcon(const CatalogueFiles& files, int index, std::span<const uint8_t> bytes);
// Removes an icon file; a missing one is no failure.
void DeleteCachedIcon(const CatalogueFiles& files, int index);

// An icon file belongs to the entry at its index in the cached descriptor, and to no other:
// before `now` replaces `cached` as the cached descriptor, removes the icon of every index
// whose entry changed (another Id or IconUrl) or is gone, so each entry gets its own icon.
// Without a cached descriptor (`cached` null: none, or one that did not read) no icon file
// is known to belong to anyone, and all are removed. Returns the indices whose icon went.
std::vector<int> ForgetIconsOfChangedEntries(const CatalogueFiles& files,
                                             const MoreAppsDescriptor* cached,
                                             const MoreAppsDescriptor& now);

// Icons cached before icons were kept with their entries may show another app's picture
// (an entry that moved to an index kept the icon of the one before it). The first start
// over such a cache removes them, with one line, so each is fetched again for its own
// entry; a marker beside the descriptor (its name + ".entry-icons") says it is done. A
// fresh folder only gets the marker.
void DropIconsOfAnOlderCache(const CatalogueFiles& files);
// The marker's path.
std::string EntryIconsMarkerPath(const CatalogueFiles& files);

// Moves a cached descriptor that does not read out of the way ("<file>.unreadable-<UTC
// time>", the newest three kept), so the catalogue is fetched again instead of failing on
// it in every run; one line either way.
void SetAsideCachedDescriptor(const CatalogueFiles& files);
